#pragma once
// Orvane::Effects — the names of the shader keywords and global values the game's sky, fog and
// water shaders read, and EffectManager, which switches and sets them.
//
// The linear fog (ORVANE_LINEAR_FOG_GLOBAL) grows with the horizontal distance from
// "_GlobalLinearFogCenter", from "_GlobalLinearFogStart" over "_GlobalLinearFogExtend" units,
// towards "_GlobalLinearFogColor"; FOG_SKYBOX_SPHERE lifts that colour over the sky from the
// horizon, the higher the larger "_FogPower".

#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {
class Material;
}

namespace Orvane::Effects {

struct Keywords {
  static constexpr std::string_view fogEnabled = "USE_FOG";
  /// The shaders' switch for the engine's own fog (its linear mode).
  static constexpr std::string_view engineFogEnabled = "FOG_LINEAR";
  static constexpr std::string_view customFogEnabled = "ORVANE_LINEAR_FOG_GLOBAL";
  static constexpr std::string_view skyboxFogSpherical = "FOG_SKYBOX_SPHERE";
};

struct Param {
  static constexpr std::string_view customFogCenter = "_GlobalLinearFogCenter";
  static constexpr std::string_view customFogNear = "_GlobalLinearFogStart";
  static constexpr std::string_view customFogExtend = "_GlobalLinearFogExtend";
  static constexpr std::string_view customFogColor = "_GlobalLinearFogColor";
  static constexpr std::string_view customSkyboxFogStart = "_FogPower";
};

/// Which fog keywords EnableFog switches on (flags).
enum class SkyboxMode : std::uint32_t { Default = 1, Box = 2, SkyboxSpherical = 4 };

class EffectManager {
 public:
  /// Bit 1: "USE_FOG"; bit 2: "ORVANE_LINEAR_FOG_GLOBAL"; bit 4: "FOG_SKYBOX_SPHERE". Keywords
  /// not selected are left as they are.
  static void EnableFog(SkyboxMode mode);
  static void EnableFog(std::uint32_t modeBits);
  /// Switches off "USE_FOG", the engine fog keyword, "ORVANE_LINEAR_FOG_GLOBAL" and
  /// "FOG_SKYBOX_SPHERE", in this order.
  static void DisableFog();
  /// "_GlobalLinearFogCenter" = (fogCenter, 0).
  static void SetGlobalFogCenter(const engine::Vector3& fogCenter);
  static void SetGlobalFogColor(const engine::Color& fogColor);
  /// "_GlobalLinearFogStart" = (fogNear, 0), "_GlobalLinearFogExtend" = (fogExtend, 0).
  static void SetGlobalFogParams(float fogNear, float fogExtend);
  /// "_FogPower" = power.
  static void SetSkyboxFogPower(float power);
};

/// Switches one keyword of one material.
struct Material_Keywords {
  static void UpdateKeyword(engine::Material& material, std::string_view keyword, bool state);
};

}  // namespace Orvane::Effects
