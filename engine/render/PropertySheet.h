#pragma once
// engine::PropertySheet — named shader values (floats, vectors and colours, textures) as a
// material, a property block or the globals hold them.
//
// A handful of entries searched in order: cheaper than a map for the few properties a material
// has, and copying one into a sheet that already has the capacity does not allocate.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

class Texture;

enum class PropertyKind : std::uint8_t { Float, Vector, Texture };

struct PropertyValue {
  ShaderPropertyId id = 0;
  PropertyKind kind = PropertyKind::Float;
  Vector4 value;                     ///< a float in x; a colour as (r, g, b, a)
  const Texture* texture = nullptr;  ///< must stay alive while the sheet refers to it
};

class PropertySheet {
 public:
  void SetFloat(ShaderPropertyId id, float v) { Set(id, PropertyKind::Float, {v, 0, 0, 0}, nullptr); }
  void SetVector(ShaderPropertyId id, const Vector4& v) { Set(id, PropertyKind::Vector, v, nullptr); }
  void SetColor(ShaderPropertyId id, const Color& c) { Set(id, PropertyKind::Vector, {c.r, c.g, c.b, c.a}, nullptr); }
  void SetTexture(ShaderPropertyId id, const Texture* t) { Set(id, PropertyKind::Texture, {}, t); }

  /// The entry for `id`, nullptr when not set.
  const PropertyValue* Find(ShaderPropertyId id) const {
    for (const PropertyValue& p : values_)
      if (p.id == id) return &p;
    return nullptr;
  }
  bool Has(ShaderPropertyId id) const { return Find(id) != nullptr; }
  void Remove(ShaderPropertyId id);
  void Clear() { values_.clear(); ++version_; }
  bool empty() const { return values_.empty(); }
  const std::vector<PropertyValue>& values() const { return values_; }
  /// Grows on every change.
  std::uint32_t version() const { return version_; }
  bool SameValues(const PropertySheet& other) const;

 private:
  void Set(ShaderPropertyId id, PropertyKind kind, const Vector4& v, const Texture* t);

  std::vector<PropertyValue> values_;
  std::uint32_t version_ = 1;
};

}  // namespace engine
