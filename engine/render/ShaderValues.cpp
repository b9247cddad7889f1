/*
 * Works out what a draw feeds its shader: the value of each property, the per-instance values and
 * the keyword variant. Everything is computed from the arguments and the current ShaderGlobals, so
 * a change to the globals affects the next call.
 */
#include "engine/render/ShaderValues.h"

#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderGlobals.h"

namespace engine::ShaderValues {
namespace {

const ShaderPropertyId kFogLinear = ShaderProperty::ToId("FOG_LINEAR");
const ShaderPropertyId kFogExp = ShaderProperty::ToId("FOG_EXP");
const ShaderPropertyId kFogExp2 = ShaderProperty::ToId("FOG_EXP2");
const ShaderPropertyId kSkinned = ShaderProperty::ToId("SKINNED");

}  // namespace

// The first source holding the id wins whole, value and texture together: if the material sets
// _BaseColor, the globals are not asked. The index must be valid, so a -1 from FindProperty has to
// be caught before.
Value Resolve(const Shader& shader, int propertyIndex, const Material& material, const PropertySheet* overrides) {
  const ShaderPropertyInfo& info = shader.properties()[static_cast<std::size_t>(propertyIndex)];
  const PropertyValue* p = overrides != nullptr ? overrides->Find(info.id) : nullptr;
  if (p == nullptr) p = material.values().Find(info.id);
  if (p == nullptr) p = ShaderGlobals::Values().Find(info.id);
  // The texture is null here; which default the shader named stays in info.defaultTexture.
  if (p == nullptr) return {info.defaultValue, nullptr};
  return {p->value, p->texture};
}

void InstancedValues(const Shader& shader, const Material& material, const PropertySheet* overrides,
                     std::array<Vector4, Shader::kMaxInstancedProperties>& out) {
  // Clears leftovers when the array is reused: with two instanced properties, slots 2 and 3 stay
  // at Vector4().
  out.fill(Vector4());
  const auto& slots = shader.instancedProperties();
  for (std::size_t k = 0; k < slots.size(); ++k) out[k] = Resolve(shader, slots[k], material, overrides).value;
}

bool OverridesUninstanced(const Shader& shader, const PropertySheet& overrides) {
  for (const PropertyValue& p : overrides.values()) {
    const int index = shader.FindProperty(p.id);
    // Textures never get a slot, so overriding one the shader declares counts here. Ids the shader
    // does not declare are ignored.
    if (index >= 0 && shader.properties()[static_cast<std::size_t>(index)].instanceSlot < 0) return true;
  }
  return false;
}

// With keywords USE_FOG FOG_LINEAR, a material enabling USE_FOG under linear fog gives 1 | 2 = 3.
// Undeclared keywords add 0, so they do not split a shader into further variants.
std::uint32_t Variant(const Shader& shader, const Material& material, const FrameLighting& lighting, bool skinned) {
  if (shader.keywords().empty()) return 0;
  std::uint32_t mask = 0;
  for (ShaderPropertyId k : material.keywords()) mask |= shader.KeywordBit(k);
  for (ShaderPropertyId k : ShaderGlobals::Keywords()) mask |= shader.KeywordBit(k);
  if (lighting.fog) {
    switch (lighting.fogMode) {
      case FogMode::Linear: mask |= shader.KeywordBit(kFogLinear); break;
      case FogMode::Exponential: mask |= shader.KeywordBit(kFogExp); break;
      case FogMode::ExponentialSquared: mask |= shader.KeywordBit(kFogExp2); break;
    }
  }
  if (skinned) mask |= shader.KeywordBit(kSkinned);
  return mask;
}

}  // namespace engine::ShaderValues
