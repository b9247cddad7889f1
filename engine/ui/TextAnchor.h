#pragma once
// Where text sits in its box: three rows (upper, middle, lower) by three columns.

#include <cstdint>

namespace engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldAndItalic };

/// The anchor's position as fractions of a box: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr float TextAnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
constexpr float TextAnchorY(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
