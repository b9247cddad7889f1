/*
 * Keeps one process-wide set of property values and enabled keywords, changed by name and read
 * back by name or as whole collections. Names are turned into ids on the way in, so ShaderValues
 * can look them up without comparing strings.
 */
#include "engine/render/ShaderGlobals.h"

#include <algorithm>

namespace engine::ShaderGlobals {
namespace {

struct State {
  PropertySheet values;
  std::vector<ShaderPropertyId> keywords;
};

State& GetState() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static State state;
  return state;
}

// An unset name still receives an id, but no value is stored for it.
Vector4 Get(std::string_view name) {
  const PropertyValue* p = GetState().values.Find(ShaderProperty::ToId(name));
  return p != nullptr ? p->value : Vector4();
}

}  // namespace

void SetFloat(std::string_view name, float v) { GetState().values.SetFloat(ShaderProperty::ToId(name), v); }
void SetVector(std::string_view name, const Vector4& v) { GetState().values.SetVector(ShaderProperty::ToId(name), v); }
void SetColor(std::string_view name, const Color& c) { GetState().values.SetColor(ShaderProperty::ToId(name), c); }
void SetTexture(std::string_view name, const Texture* texture) {
  GetState().values.SetTexture(ShaderProperty::ToId(name), texture);
}

float GetFloat(std::string_view name) { return Get(name).x; }
Vector4 GetVector(std::string_view name) { return Get(name); }
Color GetColor(std::string_view name) {
  const Vector4 v = Get(name);
  return {v.x, v.y, v.z, v.w};
}

void EnableKeyword(std::string_view keyword) {
  auto& k = GetState().keywords;
  const ShaderPropertyId id = ShaderProperty::ToId(keyword);
  // Enabling is not counted: after two enables, one DisableKeyword turns the keyword off.
  if (std::find(k.begin(), k.end(), id) == k.end()) k.push_back(id);
}

void DisableKeyword(std::string_view keyword) { std::erase(GetState().keywords, ShaderProperty::ToId(keyword)); }

bool IsKeywordEnabled(std::string_view keyword) {
  const auto& k = GetState().keywords;
  return std::find(k.begin(), k.end(), ShaderProperty::ToId(keyword)) != k.end();
}

// Refers to the live set, so later setters and Reset show through it.
const PropertySheet& Values() { return GetState().values; }
const std::vector<ShaderPropertyId>& Keywords() { return GetState().keywords; }

// Ids belong to ShaderProperty and stay valid.
void Reset() {
  GetState().values.Clear();
  GetState().keywords.clear();
}

}  // namespace engine::ShaderGlobals
