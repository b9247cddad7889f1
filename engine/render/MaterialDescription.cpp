/*
 * Builds a Material from YAML, checking it against the shader it names. The shader is resolved
 * first because the material is constructed from it and its declarations decide how each property
 * is read. Optional states are applied only when their key is present, so the constructor's
 * defaults stand otherwise. Problems go to Fail on the node concerned, and the code after each
 * such call relies on Fail not returning.
 */
#include "engine/render/MaterialDescription.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/render/Shader.h"
#include "engine/resources/YamlDocument.h"
#include "engine/resources/YamlNumbers.h"

namespace engine::MaterialDescription {
namespace {

// Colours accept hex text or three or four numbers; other vectors need exactly four numbers.
// Unparsable hex, a wrong length and a non-numeric element all drop through to the single Fail at
// the end.
Vector4 ReadVector(const YamlNode& n, const std::string& name, bool colour) {
  if (colour && n.IsScalar()) {
    Color c;
    if (Color::TryParseHex(std::string(n.Scalar()).c_str(), c)) return {c.r, c.g, c.b, c.a};
  } else if (n.IsSequence() && (n.size() == 4 || (colour && n.size() == 3))) {
    const std::optional<float> x = YamlFloat(n[0]), y = YamlFloat(n[1]), z = YamlFloat(n[2]);
    // A missing fourth component means full alpha: [1, 0.2, 0.2] becomes (1, 0.2, 0.2, 1). Only
    // colours reach this with three elements.
    const std::optional<float> w = n.size() == 4 ? YamlFloat(n[3]) : std::optional<float>(1.0f);
    if (x && y && z && w) return {*x, *y, *z, *w};
  }
  n.Fail(name + (colour ? " must be [r, g, b], [r, g, b, a] or \"#RRGGBB\"" : " must be [x, y, z, w]"));
}

// The text of a scalar value; fails naming `what` for a list, a map or nothing.
std::string Text(const YamlNode& n, const std::string& what) {
  if (!n.IsScalar()) n.Fail(what + " must be a single value, not " + n.Describe());
  return std::string(n.Scalar());
}

}  // namespace

std::unique_ptr<Material> Parse(std::string_view text, const std::string& file, const ShaderLibrary& shaders,
                                const TextureResolver& textures) {
  const YamlDocument doc = YamlDocument::Parse(text, file);
  const YamlNode root = doc.root();
  if (!root.IsMap()) root.Fail("a material description is a map with a \"shader\" key");
  // Checks the keys before using them, so a misspelt optional key such as "blnd" is an error
  // instead of being ignored.
  for (std::size_t i = 0; i < root.size(); ++i) {
    const std::string_view key = root.KeyAt(i).Scalar();
    if (key != "shader" && key != "blend" && key != "queue" && key != "cull" && key != "keywords" && key != "properties") {
      root.KeyAt(i).Fail("unknown key \"" + std::string(key) + "\" (shader, blend, queue, cull, keywords, properties)");
    }
  }
  const YamlNode shaderNode = root.Find("shader");
  // A missing key has no node to point at, so the error is placed on the root; a list or map is
  // reported at its own position.
  if (!shaderNode.IsScalar()) (shaderNode ? shaderNode : root).Fail("the description needs \"shader: <name>\"");
  const Shader* shader = shaders.Find(std::string(shaderNode.Scalar()));
  if (shader == nullptr) shaderNode.Fail("shader \"" + std::string(shaderNode.Scalar()) + "\" does not exist");
  // "Materials/wood.yaml" gives the name "wood". The unique_ptr frees the material if a later
  // check throws.
  auto material = std::make_unique<Material>(*shader, std::filesystem::path(file).stem().string());

  if (const YamlNode blend = root.Find("blend")) {
    const std::string b = Text(blend, "blend");
    if (b == "opaque") material->SetBlendMode(BlendMode::Opaque);
    else if (b == "transparent") material->SetBlendMode(BlendMode::Transparent);
    else if (b == "additive") material->SetBlendMode(BlendMode::Additive);
    else blend.Fail("unknown blend \"" + b + "\" (opaque, transparent, additive)");
  }
  if (const YamlNode cull = root.Find("cull")) {
    const std::string c = Text(cull, "cull");
    if (c == "back") material->SetCullMode(CullMode::Back);
    else if (c == "front") material->SetCullMode(CullMode::Front);
    else if (c == "off") material->SetCullMode(CullMode::Off);
    else cull.Fail("unknown cull \"" + c + "\" (back, front, off)");
  }
  if (const YamlNode queue = root.Find("queue")) {
    const std::optional<int> q = YamlInt(queue);
    if (!q) queue.Fail("queue must be a whole number");
    // Negative numbers are refused because SetRenderQueue would take them as a return to the
    // shader's queue. 0 is a valid explicit queue.
    if (*q < 0 || *q > 5000) queue.Fail("queue must be between 0 and 5000");
    material->SetRenderQueue(*q);
  }
  if (const YamlNode keywords = root.Find("keywords")) {
    if (!keywords.IsSequence()) keywords.Fail("keywords must be a list");
    // A keyword listed twice has no further effect, since EnableKeyword ignores one already
    // enabled.
    for (std::size_t i = 0; i < keywords.size(); ++i) material->EnableKeyword(Text(keywords[i], "a keyword"));
  }
  if (const YamlNode properties = root.Find("properties")) {
    if (!properties.IsMap()) properties.Fail("properties must be a map of name: value");
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const YamlNode key = properties.KeyAt(i);
      const std::string name(key.Scalar());
      const int index = shader->FindProperty(ShaderProperty::ToId(name));
      if (index < 0) key.Fail("shader " + shader->name() + " has no property " + name);
      const ShaderPropertyInfo& info = shader->properties()[static_cast<std::size_t>(index)];
      const YamlNode value = properties.ValueAt(i);
      // The declared type, not the form of the YAML value, selects the reader: a list given for a
      // Float property fails.
      switch (info.type) {
        case ShaderPropertyType::Float: {
          const std::optional<float> f = YamlFloat(value);
          if (!f) value.Fail(name + " must be a number");
          material->SetFloat(info.id, *f);
          break;
        }
        case ShaderPropertyType::Color:
          material->SetVector(info.id, ReadVector(value, name, true));
          break;
        case ShaderPropertyType::Vector:
          material->SetVector(info.id, ReadVector(value, name, false));
          break;
        case ShaderPropertyType::Texture: {
          // A list or map becomes an empty path here, so it gets the same error as an empty name.
          const std::string path = value.IsScalar() ? std::string(value.Scalar()) : "";
          if (path.empty()) value.Fail(name + " must name a texture");
          // Calling an empty std::function would throw std::bad_function_call. Without a resolver,
          // a description that names a texture therefore fails with the ordinary "does not exist"
          // error.
          const Texture* t = textures ? textures(path) : nullptr;
          if (t == nullptr) value.Fail("texture \"" + path + "\" for " + name + " does not exist");
          material->SetTexture(info.id, t);
          break;
        }
      }
    }
  }
  return material;
}

}  // namespace engine::MaterialDescription
