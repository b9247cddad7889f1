#pragma once
// Layer masks for queries: one bit per object layer (bit i = layer i).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

/// The mask holding only `layer` (0..31).
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << static_cast<unsigned>(layer); }

/// The mask of the named layers (names as in engine::Layers); std::invalid_argument naming the
/// first name that no layer has.
LayerMask LayerMaskOf(std::initializer_list<std::string_view> names);

/// Whether queries see trigger colliders.
enum class QueryTriggers : std::uint8_t {
  Ignore,   ///< triggers are invisible to the query (the default)
  Collide,  ///< triggers are hit like solid colliders
};

}  // namespace engine
