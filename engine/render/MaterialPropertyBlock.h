#pragma once
// engine::MaterialPropertyBlock — values that override a material for one renderer.
//
// Set values in a block, then hand it to Renderer::SetPropertyBlock, which copies it: the
// renderer draws its shared material with these values on top, and no material is made.
// Overrides of instanced properties (such as "_BaseColor" of the lit shader) keep the renderer
// in the shared instanced draw; any other override draws it on its own.

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const Color& c) { sheet_.SetColor(ShaderProperty::ToId(name), c); }
  void SetColor(ShaderPropertyId id, const Color& c) { sheet_.SetColor(id, c); }
  void SetFloat(std::string_view name, float v) { sheet_.SetFloat(ShaderProperty::ToId(name), v); }
  void SetFloat(ShaderPropertyId id, float v) { sheet_.SetFloat(id, v); }
  void SetVector(std::string_view name, const Vector4& v) { sheet_.SetVector(ShaderProperty::ToId(name), v); }
  void SetVector(ShaderPropertyId id, const Vector4& v) { sheet_.SetVector(id, v); }
  /// `texture` must stay alive while a renderer uses the block.
  void SetTexture(std::string_view name, const Texture* t) { sheet_.SetTexture(ShaderProperty::ToId(name), t); }
  void SetTexture(ShaderPropertyId id, const Texture* t) { sheet_.SetTexture(id, t); }

  /// The value in the block; clear black / 0 / zero / null when it holds none.
  Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }
  Color GetColor(ShaderPropertyId id) const;
  float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
  float GetFloat(ShaderPropertyId id) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::ToId(name)); }
  Vector4 GetVector(ShaderPropertyId id) const;
  const Texture* GetTexture(std::string_view name) const { return GetTexture(ShaderProperty::ToId(name)); }
  const Texture* GetTexture(ShaderPropertyId id) const;
  bool Has(std::string_view name) const { return sheet_.Has(ShaderProperty::ToId(name)); }

  void Clear() { sheet_.Clear(); }
  bool isEmpty() const { return sheet_.empty(); }
  const PropertySheet& sheet() const { return sheet_; }
  /// Replaces every value with those of `sheet`.
  void Assign(const PropertySheet& sheet) { sheet_ = sheet; }

 private:
  PropertySheet sheet_;
};

}  // namespace engine
