#pragma once
// Render states shared by materials, shaders and devices.

#include <cstdint>

namespace engine {

/// How a material's colour combines with what is already drawn.
enum class BlendMode : std::uint8_t {
  Opaque,       ///< replaces; writes depth
  Transparent,  ///< alpha blended over; no depth writes; drawn back to front
  Additive,     ///< adds colour times alpha; no depth writes; drawn back to front
};

enum class CullMode : std::uint8_t { Back, Front, Off };

/// Render queues: lower draws first. Queues above kTransparentQueueStart sort back to front.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparentQueueStart = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

}  // namespace engine
