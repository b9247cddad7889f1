#pragma once
// engine::Material — a shader with named values, keywords and render states.
//
// A material is shared by every renderer that lists it: changing it changes them all. A
// renderer that needs its own values either sets a property block (no new material; see
// MaterialPropertyBlock) or asks for its own instance (Renderer::material()). Values not set
// here fall back to the shader globals, then to the shader's declared defaults.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

class Shader;
class Texture;

class Material {
 public:
  /// A material of `shader`, which must outlive it.
  explicit Material(const Shader& shader, std::string name = "");
  /// An instance: same shader, values, keywords and states; the name gets " (Instance)".
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Shader& shader() const { return *shader_; }
  /// Switches the shader; values are kept (those the new shader lacks are ignored).
  void SetShader(const Shader& shader);

  void SetColor(std::string_view name, const Color& c) { SetColor(ShaderProperty::ToId(name), c); }
  void SetColor(ShaderPropertyId id, const Color& c);
  void SetFloat(std::string_view name, float v) { SetFloat(ShaderProperty::ToId(name), v); }
  void SetFloat(ShaderPropertyId id, float v);
  void SetVector(std::string_view name, const Vector4& v) { SetVector(ShaderProperty::ToId(name), v); }
  void SetVector(ShaderPropertyId id, const Vector4& v);
  /// `texture` must stay alive while the material uses it; nullptr falls back to the default.
  void SetTexture(std::string_view name, const Texture* texture) { SetTexture(ShaderProperty::ToId(name), texture); }
  void SetTexture(ShaderPropertyId id, const Texture* texture);

  /// The value set here, else the shader's default, else zero (clear black / 0 / null).
  Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }
  Color GetColor(ShaderPropertyId id) const;
  float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
  float GetFloat(ShaderPropertyId id) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::ToId(name)); }
  Vector4 GetVector(ShaderPropertyId id) const;
  const Texture* GetTexture(std::string_view name) const { return GetTexture(ShaderProperty::ToId(name)); }
  const Texture* GetTexture(ShaderPropertyId id) const;
  /// Whether the shader declares the property or a value is set for it.
  bool HasProperty(std::string_view name) const;

  /// "_BaseColor", the main colour.
  Color color() const;
  void SetColor(const Color& c);
  /// "_BaseMap", the main texture.
  const Texture* mainTexture() const;
  void SetMainTexture(const Texture* texture);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  /// Enabled keywords, sorted by id.
  const std::vector<ShaderPropertyId>& keywords() const { return keywords_; }

  /// The render queue: set here, else the shader's, which follows its blend mode.
  int renderQueue() const;
  /// -1 returns to the shader's queue.
  void SetRenderQueue(int queue);
  BlendMode blendMode() const { return blend_; }
  /// Also moves the queue to the blend's default unless a queue was set explicitly.
  void SetBlendMode(BlendMode mode);
  CullMode cullMode() const { return cull_; }
  void SetCullMode(CullMode mode);
  bool transparent() const { return renderQueue() > RenderQueue::kTransparentQueueStart; }

  const PropertySheet& values() const { return values_; }
  /// Grows on every change.
  std::uint32_t version() const { return version_; }

  /// A hash of what makes draws differ apart from instanced values: shader, keywords, states
  /// and the values of properties the shader does not instance.
  std::uint64_t batchHash() const;
  /// True when both draw identically apart from instanced properties, so the renderer may
  /// draw objects of both in one instanced draw.
  bool SharesBatchStateWith(const Material& other) const;

 private:
  void Changed() { ++version_; }

  std::string name_;
  const Shader* shader_;
  PropertySheet values_;
  std::vector<ShaderPropertyId> keywords_;
  int queue_ = -1;
  BlendMode blend_;
  CullMode cull_ = CullMode::Back;
  std::uint32_t version_ = 1;
  mutable std::uint32_t hashVersion_ = 0;
  mutable std::uint64_t hash_ = 0;
};

}  // namespace engine
