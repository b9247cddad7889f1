/*
 * Stores a material's values, keywords and states, and decides which materials can be drawn
 * together. The setters here end in Changed(), and the new version makes batchHash recompute on
 * its next call. Vector reads fall back from the material's own values to the shader's declared
 * defaults. batchHash gives a quick key, while SharesBatchStateWith compares the state field by
 * field. Shader and textures are held as plain pointers and must outlive their use here.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Shader.h"

namespace engine {
namespace {

const ShaderPropertyId kBaseColor = ShaderProperty::ToId("_BaseColor");
const ShaderPropertyId kBaseMap = ShaderProperty::ToId("_BaseMap");

// The result depends on the order of the calls, which is why batchHash sums the property values
// separately.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  // splitmix64 step: good spread for pointers and float bits alike.
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  return h;
}

// memcpy reads the bit pattern without breaking aliasing rules (1.0f gives 0x3F800000). The 64-bit
// result lets callers shift a second float into the upper half.
std::uint64_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// An id the shader does not declare counts as not instanced.
bool Instanced(const Shader& shader, ShaderPropertyId id) {
  const int index = shader.FindProperty(id);
  return index >= 0 && shader.properties()[static_cast<std::size_t>(index)].instanceSlot >= 0;
}

}  // namespace

Material::Material(const Shader& shader, std::string name)
    : name_(std::move(name)), shader_(&shader), blend_(shader.blendMode()) {}

// version_ and the hash cache are not copied: they take their initial values, so the instance
// computes its own hash on first use.
Material::Material(const Material& other)
    : name_(other.name_ + " (Instance)"),
      shader_(other.shader_),
      values_(other.values_),
      keywords_(other.keywords_),
      queue_(other.queue_),
      blend_(other.blend_),
      cull_(other.cull_) {}

// Unlike the copy constructor, this takes the name unchanged. The version goes on from this
// material's own count, so a holder of the earlier number sees a change.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  shader_ = other.shader_;
  values_ = other.values_;
  keywords_ = other.keywords_;
  queue_ = other.queue_;
  blend_ = other.blend_;
  cull_ = other.cull_;
  Changed();
  return *this;
}

void Material::SetShader(const Shader& shader) {
  shader_ = &shader;
  Changed();
}

void Material::SetColor(ShaderPropertyId id, const Color& c) {
  values_.SetColor(id, c);
  Changed();
}
void Material::SetFloat(ShaderPropertyId id, float v) {
  values_.SetFloat(id, v);
  Changed();
}
void Material::SetVector(ShaderPropertyId id, const Vector4& v) {
  values_.SetVector(id, v);
  Changed();
}
void Material::SetTexture(ShaderPropertyId id, const Texture* texture) {
  values_.SetTexture(id, texture);
  Changed();
}

Vector4 Material::GetVector(ShaderPropertyId id) const {
  if (const PropertyValue* p = values_.Find(id)) return p->value;
  const int index = shader_->FindProperty(id);
  return index >= 0 ? shader_->properties()[static_cast<std::size_t>(index)].defaultValue : Vector4();
}

Color Material::GetColor(ShaderPropertyId id) const {
  const Vector4 v = GetVector(id);
  return {v.x, v.y, v.z, v.w};
}

float Material::GetFloat(ShaderPropertyId id) const { return GetVector(id).x; }

// Does not consult the shader: a declared but unset texture reads as null here.
const Texture* Material::GetTexture(ShaderPropertyId id) const {
  const PropertyValue* p = values_.Find(id);
  return p != nullptr ? p->texture : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
  const ShaderPropertyId id = ShaderProperty::ToId(name);
  return values_.Has(id) || shader_->FindProperty(id) >= 0;
}

Color Material::color() const { return GetColor(kBaseColor); }
void Material::SetColor(const Color& c) { SetColor(kBaseColor, c); }
const Texture* Material::mainTexture() const { return GetTexture(kBaseMap); }
void Material::SetMainTexture(const Texture* texture) { SetTexture(kBaseMap, texture); }

void Material::EnableKeyword(std::string_view keyword) {
  const ShaderPropertyId id = ShaderProperty::ToId(keyword);
  // keywords_ stays sorted and free of duplicates. The one search finds both an existing entry and
  // the insertion point: adding 5 to {3, 8} inserts before 8. Enabling a keyword twice leaves the
  // version alone.
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), id);
  if (at != keywords_.end() && *at == id) return;
  keywords_.insert(at, id);
  Changed();
}

void Material::DisableKeyword(std::string_view keyword) {
  const ShaderPropertyId id = ShaderProperty::ToId(keyword);
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), id);
  if (at == keywords_.end() || *at != id) return;
  keywords_.erase(at);
  Changed();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), ShaderProperty::ToId(keyword));
}

int Material::renderQueue() const {
  if (queue_ >= 0) return queue_;
  // A blend mode that differs from the shader's brings its own default queue: additive on an
  // opaque shader gives kTransparent. An explicit queue has already won above.
  if (blend_ != shader_->blendMode()) {
    return blend_ == BlendMode::Opaque ? RenderQueue::kGeometry : RenderQueue::kTransparent;
  }
  return shader_->renderQueue();
}

void Material::SetRenderQueue(int queue) {
  queue_ = queue < 0 ? -1 : queue;
  Changed();
}

void Material::SetBlendMode(BlendMode mode) {
  blend_ = mode;
  Changed();
}

void Material::SetCullMode(CullMode mode) {
  cull_ = mode;
  Changed();
}

std::uint64_t Material::batchHash() const {
  // hashVersion_ starts at 0 and version_ at 1, so the first call computes.
  if (hashVersion_ == version_) return hash_;
  std::uint64_t h = Mix(0, reinterpret_cast<std::uintptr_t>(shader_));
  h = Mix(h, static_cast<std::uint64_t>(renderQueue()));
  h = Mix(h, static_cast<std::uint64_t>(blend_) << 8 | static_cast<std::uint64_t>(cull_));
  for (ShaderPropertyId k : keywords_) h = Mix(h, k);
  // Order-independent over the values, skipping instanced ones.
  std::uint64_t values = 0;
  for (const PropertyValue& p : values_.values()) {
    // Undeclared values are skipped because SharesBatchStateWith walks declared properties only;
    // counting them would give different hashes to materials it accepts as equal.
    if (shader_->FindProperty(p.id) < 0 || Instanced(*shader_, p.id)) continue;
    std::uint64_t e = Mix(p.id, static_cast<std::uint64_t>(p.kind));
    e = Mix(e, Bits(p.value.x) | Bits(p.value.y) << 32);
    e = Mix(e, Bits(p.value.z) | Bits(p.value.w) << 32);
    // Textures, like the shader above, are hashed by address, so the hash has meaning only within
    // one run.
    e = Mix(e, reinterpret_cast<std::uintptr_t>(p.texture));
    // Addition ignores order, so setting A then B hashes the same as B then A.
    values += e;
  }
  hash_ = Mix(h, values);
  hashVersion_ = version_;
  return hash_;
}

bool Material::SharesBatchStateWith(const Material& other) const {
  if (this == &other) return true;
  if (shader_ != other.shader_ || renderQueue() != other.renderQueue() || blend_ != other.blend_ ||
      cull_ != other.cull_ || keywords_ != other.keywords_) {
    return false;
  }
  // Every non-instanced property must resolve to the same value from both.
  for (const ShaderPropertyInfo& info : shader_->properties()) {
    if (info.instanceSlot >= 0) continue;
    const PropertyValue* a = values_.Find(info.id);
    const PropertyValue* b = other.values_.Find(info.id);
    if (a == nullptr && b == nullptr) continue;
    // A value set on one side only counts as different, even if it equals the shader's default.
    // This may split a batch but does not merge unlike draws.
    if (a == nullptr || b == nullptr) return false;
    if (a->kind != b->kind || !(a->value == b->value) || a->texture != b->texture) return false;
  }
  return true;
}

}  // namespace engine
