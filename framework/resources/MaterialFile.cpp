/*
 * Builds a material from one YAML description in two passes: the fixed keys are read as a record,
 * then the properties map is applied entry by entry. The shader has to be found between the two,
 * because its property list decides which names are allowed and how each value is read. A failure
 * at any step throws and destroys the half-built material. The caller owns the result, which
 * refers to textures held by the cache.
 */
#include "framework/resources/MaterialFile.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/resources/Fields.h"
#include "engine/resources/RecordFields.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/YamlDocument.h"
#include "framework/resources/TextureCache.h"

namespace Orvane::MaterialFile {
namespace {

// Stands for "no queue given", so a file that writes queue: -1 is treated as if it had left the
// key out.
constexpr int kShaderQueue = -1;

// The keys other than "properties", read as one record so that typos are refused.
struct Header {
  std::string shader;
  std::string blend;  // empty: the shader's
  int queue = kShaderQueue;
  std::string cull;   // empty: back
  std::vector<std::string> keywords;

  static void VisitFields(engine::FieldVisitor& v, Header& h) {
    v.Field("shader", h.shader);
    v.Field("blend", h.blend);
    v.Field("queue", h.queue);
    v.Field("cull", h.cull);
    v.Field("keywords", h.keywords);
  }
};

// `text` as one of `names` (any case); the key's line in the message otherwise.
template <class E, std::size_t N>
E Choose(const engine::YamlNode& at, std::string_view key, std::string_view text,
         const std::pair<std::string_view, E> (&names)[N]) {
  std::string known;
  for (const auto& [name, value] : names) {
    // Only the file's text is lowered, so the names in the tables must be written in lower case:
    // "Additive" matches additive. The lengths are compared first because std::equal walks the
    // whole of text and would run past a shorter name.
    if (text.size() == name.size() &&
        std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) { return std::tolower(a) == b; }))
      return value;
    known += (known.empty() ? "" : ", ") + std::string(name);
  }
  at.Fail("\"" + std::string(key) + "\" is one of " + known + ", got \"" + std::string(text) + "\"");
}

constexpr std::pair<std::string_view, engine::BlendMode> kBlendNames[] = {
    {"opaque", engine::BlendMode::Opaque},
    {"transparent", engine::BlendMode::Transparent},
    {"additive", engine::BlendMode::Additive},
};
constexpr std::pair<std::string_view, engine::CullMode> kCullNames[] = {
    {"back", engine::CullMode::Back},
    {"front", engine::CullMode::Front},
    {"off", engine::CullMode::Off},
};

template <class T>
T Read(const engine::YamlNode& node, engine::LoadContext& context) {
  T value{};
  engine::FieldTraits<T>::Load(value, node, context);
  return value;
}

// The type the shader declares picks the loader, not the form of the YAML: [0, 1, 0, 0] is read as
// a colour for a Color property and as a vector for a Vector one.
void SetProperty(engine::Material& material, const engine::ShaderPropertyInfo& info, const engine::YamlNode& value,
                 engine::LoadContext& context, TextureCache& textures) {
  switch (info.type) {
    case engine::ShaderPropertyType::Float:
      material.SetFloat(info.id, Read<float>(value, context));
      break;
    case engine::ShaderPropertyType::Color:
      material.SetColor(info.id, Read<engine::Color>(value, context));
      break;
    case engine::ShaderPropertyType::Vector:
      material.SetVector(info.id, Read<engine::Vector4>(value, context));
      break;
    case engine::ShaderPropertyType::Texture: {
      if (!value.IsScalar()) context.Expected(value, "a texture path");
      const std::string path(value.Scalar());
      // Tested ahead of Get, so a wrong path is reported at its own node with the path in the
      // message.
      if (!TextureCache::Exists(path)) context.Fail(value, "no texture at \"" + path + "\" (looked for .png)");
      material.SetTexture(info.id, &textures.Get(path));
      break;
    }
  }
}

}  // namespace

std::unique_ptr<engine::Material> Load(const engine::TextResource& file, const engine::ShaderLibrary& shaders,
                                       TextureCache& textures) {
  const engine::YamlDocument document = engine::YamlDocument::Parse(file.text, file.file);
  const engine::YamlNode root = document.root();
  if (!root.IsMap()) root.Fail("a material description is a map with at least \"shader\", got " + root.Describe());

  // The record loaders refuse unknown keys; "blend" and "properties" are read on their own.
  engine::LoadContext context(file.path);
  Header header;
  // "properties" is passed by name because Header has no such field and unknown keys are refused;
  // its contents are read below, once the shader is known.
  context.LoadRecord(root, &header, &engine::VisitFieldsOf<Header>, "properties");
  if (header.shader.empty()) root.Fail("the material has no \"shader\"");
  const engine::Shader* shader = shaders.Find(header.shader);
  if (shader == nullptr) root.Find("shader").Fail("no shader named \"" + header.shader + "\" in \"Shaders\"");

  // "Materials/Gold" gives "Gold". Without a slash rfind returns npos, and adding 1 wraps to 0, so
  // the whole path becomes the name.
  const std::string name = file.path.substr(file.path.rfind('/') + 1);
  auto material = std::make_unique<engine::Material>(*shader, name);
  if (!header.blend.empty()) material->SetBlendMode(Choose(root.Find("blend"), "blend", header.blend, kBlendNames));
  if (header.queue != kShaderQueue) material->SetRenderQueue(header.queue);
  if (!header.cull.empty()) material->SetCullMode(Choose(root.Find("cull"), "cull", header.cull, kCullNames));
  for (const std::string& keyword : header.keywords) material->EnableKeyword(keyword);

  const engine::YamlNode properties = root.Find("properties");
  // A missing "properties" key and one with nothing after it both mean that no property is set.
  if (properties && !properties.IsNull()) {
    if (!properties.IsMap()) properties.Fail("\"properties\" is a map of shader property names to values");
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const engine::YamlNode key = properties.KeyAt(i);
      const std::string propertyName(key.Scalar());
      const int index = shader->FindProperty(engine::ShaderProperty::ToId(propertyName));
      // A negative index means the shader does not declare the property. It must be caught before
      // the cast below, which would turn -1 into a huge index.
      if (index < 0) key.Fail("shader \"" + header.shader + "\" has no property \"" + propertyName + "\"");
      engine::LoadContext propertyContext(file.path + ".properties." + propertyName);
      SetProperty(*material, shader->properties()[static_cast<std::size_t>(index)], properties.ValueAt(i),
                  propertyContext, textures);
    }
  }
  return material;
}

}  // namespace Orvane::MaterialFile
