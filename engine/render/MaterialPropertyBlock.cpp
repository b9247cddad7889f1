/*
 * Reads values back from the block's own sheet; a missing id gives zero or null, with no fallback
 * to a material or shader.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

Vector4 MaterialPropertyBlock::GetVector(ShaderPropertyId id) const {
  const PropertyValue* p = sheet_.Find(id);
  return p != nullptr ? p->value : Vector4();
}

Color MaterialPropertyBlock::GetColor(ShaderPropertyId id) const {
  const Vector4 v = GetVector(id);
  return {v.x, v.y, v.z, v.w};
}

// A float is read from the x component.
float MaterialPropertyBlock::GetFloat(ShaderPropertyId id) const { return GetVector(id).x; }

const Texture* MaterialPropertyBlock::GetTexture(ShaderPropertyId id) const {
  const PropertyValue* p = sheet_.Find(id);
  return p != nullptr ? p->texture : nullptr;
}

}  // namespace engine
