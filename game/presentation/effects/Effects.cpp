/*
 * Translates fog settings into global shader keywords and values, and switches single keywords on
 * a given material. No state is kept here; calls go straight to ShaderGlobals or the material.
 * Keywords and values are independent: setting a colour or range does not switch fog on, and
 * DisableFog leaves the values in place.
 */
#include "game/presentation/effects/Effects.h"

#include "engine/core/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"

namespace Orvane::Effects {

using engine::ShaderGlobals::EnableKeyword;
using engine::ShaderGlobals::DisableKeyword;

void EffectManager::EnableFog(SkyboxMode mode) { EnableFog(static_cast<std::uint32_t>(mode)); }

void EffectManager::EnableFog(std::uint32_t modeBits) {
  // The bits are tested one by one, so they combine: 6 (2 + 4) enables the custom and spherical
  // fog and skips USE_FOG. To replace an earlier selection instead of adding to it, call
  // DisableFog first.
  if ((modeBits & static_cast<std::uint32_t>(SkyboxMode::Default)) != 0) EnableKeyword(Keywords::fogEnabled);
  if ((modeBits & static_cast<std::uint32_t>(SkyboxMode::Box)) != 0) EnableKeyword(Keywords::customFogEnabled);
  if ((modeBits & static_cast<std::uint32_t>(SkyboxMode::SkyboxSpherical)) != 0) {
    EnableKeyword(Keywords::skyboxFogSpherical);
  }
}

void EffectManager::DisableFog() {
  DisableKeyword(Keywords::fogEnabled);
  // Cleared here although EnableFog has no bit that sets it.
  DisableKeyword(Keywords::engineFogEnabled);
  DisableKeyword(Keywords::customFogEnabled);
  DisableKeyword(Keywords::skyboxFogSpherical);
}

void EffectManager::SetGlobalFogCenter(const engine::Vector3& fogCenter) {
  engine::ShaderGlobals::SetVector(Param::customFogCenter, engine::Vector4(fogCenter.x, fogCenter.y, fogCenter.z, 0.0f));
}

void EffectManager::SetGlobalFogColor(const engine::Color& fogColor) {
  engine::ShaderGlobals::SetColor(Param::customFogColor, fogColor);
}

void EffectManager::SetGlobalFogParams(float fogNear, float fogExtend) {
  engine::ShaderGlobals::SetVector(Param::customFogNear, engine::Vector4(fogNear, 0.0f, 0.0f, 0.0f));
  engine::ShaderGlobals::SetVector(Param::customFogExtend, engine::Vector4(fogExtend, 0.0f, 0.0f, 0.0f));
}

void EffectManager::SetSkyboxFogPower(float power) {
  engine::ShaderGlobals::SetFloat(Param::customSkyboxFogStart, power);
}

void Material_Keywords::UpdateKeyword(engine::Material& material, std::string_view keyword, bool state) {
  if (state) {
    material.EnableKeyword(keyword);
  } else {
    material.DisableKeyword(keyword);
  }
}

}  // namespace Orvane::Effects
