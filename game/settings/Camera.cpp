/*
 * Blends the in-play framing between two vectors by growth, and refuses settings outside their
 * ranges when the asset is enabled.
 */
#include "game/settings/Camera.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Orvane::Application::Settings {

// Growth outside the limits is held at the nearer end. With growthMin 1 and growthMax 5, growth 3
// gives 2 of 4 steps, halfway from min to max; growth 9 gives 4 of 4, which is max.
engine::Vector3 CameraParametersGame::Clamp(const engine::Vector3& min, const engine::Vector3& max, int growth) const {
  // Floored at 0 because std::clamp needs its lower bound not above its upper one.
  const int range = std::max(growthMax - growthMin, 0);
  const int steps = std::clamp(growth - growthMin, 0, range);
  if (range == 0) return min;  // growthMax must exceed growthMin; the settings check refuses it
  return min + (max - min) * (static_cast<float>(steps) / static_cast<float>(growthMax - growthMin));
}

void Camera::OnEnable() {
  const auto check = [](bool ok, const char* field, const std::string& what) {
    if (!ok) throw std::invalid_argument("Settings/settings.camera: " + std::string(field) + " " + what);
  };
  check(horizontalLerp >= 0.0f && horizontalLerp <= 1.0f, "horizontalLerp", "must lie in 0 .. 1");
  check(rotationLerp >= 0.0f && rotationLerp <= 1.0f, "rotationLerp", "must lie in 0 .. 1");
  check(horizontalMoveLimit >= 0.0f && horizontalMoveLimit <= 10.0f, "horizontalMoveLimit", "must lie in 0 .. 10");
  check(lookAheadDistance >= 0.0f && lookAheadDistance <= 20.0f, "lookAheadDistance", "must lie in 0 .. 20");
  check(game.growthMax > game.growthMin, "game.growthMax",
        "(" + std::to_string(game.growthMax) + ") must be greater than game.growthMin (" + std::to_string(game.growthMin) + ")");
}

}  // namespace Orvane::Application::Settings
