#pragma once
// engine::ShaderValues — how a draw's shader values are chosen: property block, then material,
// then shader globals, then the shader's default; and which keyword variant it uses. Shared by
// the scene renderer and the devices. Internal to the render module and its backends.

#include <array>
#include <cstdint>

#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"

namespace engine {

class Material;
class PropertySheet;
class Texture;
struct FrameLighting;

namespace ShaderValues {

struct Value {
  Vector4 value;
  const Texture* texture = nullptr;  ///< null: the shader's default texture
};

/// The value of the shader's property `propertyIndex` for a draw.
Value Resolve(const Shader& shader, int propertyIndex, const Material& material, const PropertySheet* overrides);
/// The instanced properties, in slot order (unused slots zero).
void InstancedValues(const Shader& shader, const Material& material, const PropertySheet* overrides,
                     std::array<Vector4, Shader::kMaxInstancedProperties>& out);
/// Whether `overrides` sets a property the shader has and does not instance (so the draw
/// cannot share an instanced draw).
bool OverridesUninstanced(const Shader& shader, const PropertySheet& overrides);
/// The keyword mask: the material's and the global keywords, the fog mode, and SKINNED.
std::uint32_t Variant(const Shader& shader, const Material& material, const FrameLighting& lighting, bool skinned);

}  // namespace ShaderValues
}  // namespace engine
