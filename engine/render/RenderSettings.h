#pragma once
// engine::RenderSettings — the environment every camera draws with: ambient light, the
// engine's fog and the sky material.
//
// One set per process (the scene's environment); Reset() restores the defaults.

#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

class Material;

enum class AmbientMode : std::uint8_t {
  Flat,      ///< ambientSkyColor from every direction
  Trilight,  ///< sky from above, equator from the sides, ground from below
};

enum class FogMode : std::uint8_t {
  Linear,              ///< none at fogStartDistance, full at fogEndDistance
  Exponential,         ///< 1 - exp(-density * distance)
  ExponentialSquared,  ///< 1 - exp(-(density * distance)^2)
};

struct RenderSettings {
  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientSkyColor{0.55f, 0.6f, 0.7f, 1.0f};
  Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1.0f};
  Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};

  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;         ///< exponential modes
  float fogStartDistance = 0.0f;    ///< linear mode, metres from the camera
  float fogEndDistance = 300.0f;

  /// Drawn by cameras that clear to the sky; nullptr clears those to their background colour.
  /// Must stay alive while set.
  const Material* skybox = nullptr;

  /// The settings in use.
  static RenderSettings& Current();
  /// Restores the defaults.
  static void Reset();
};

}  // namespace engine
