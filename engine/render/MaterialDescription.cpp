#include "engine/render/MaterialDescription.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <stdexcept>

#include "engine/render/Shader.h"

namespace engine::MaterialDescription {
namespace {

[[noreturn]] void Fail(const std::string& file, const YAML::Node& node, const std::string& problem) {
  const int line = node.IsDefined() && node.Mark().line >= 0 ? node.Mark().line + 1 : 1;
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + problem);
}

Vector4 ReadVector(const YAML::Node& n, const std::string& file, const std::string& name, bool colour) {
  try {
    if (colour && n.IsScalar()) {
      Color c;
      if (Color::TryParseHex(n.as<std::string>().c_str(), c)) return {c.r, c.g, c.b, c.a};
    } else if (n.IsSequence() && (n.size() == 4 || (colour && n.size() == 3))) {
      return {n[0].as<float>(), n[1].as<float>(), n[2].as<float>(), n.size() == 4 ? n[3].as<float>() : 1.0f};
    }
  } catch (const YAML::Exception&) {
  }
  Fail(file, n, name + (colour ? " must be [r, g, b], [r, g, b, a] or \"#RRGGBB\"" : " must be [x, y, z, w]"));
}

}  // namespace

std::unique_ptr<Material> Parse(std::string_view text, const std::string& file, const ShaderLibrary& shaders,
                                const TextureResolver& textures) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::ParserException& e) {
    throw std::runtime_error(file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  if (!root.IsMap()) throw std::runtime_error(file + ":1: a material description is a map with a \"shader\" key");
  for (const auto& entry : root) {
    const std::string key = entry.first.as<std::string>();
    if (key != "shader" && key != "blend" && key != "queue" && key != "cull" && key != "keywords" && key != "properties") {
      Fail(file, entry.first, "unknown key \"" + key + "\" (shader, blend, queue, cull, keywords, properties)");
    }
  }
  const YAML::Node shaderNode = root["shader"];
  if (!shaderNode || !shaderNode.IsScalar()) Fail(file, root, "the description needs \"shader: <name>\"");
  const Shader* shader = shaders.Find(shaderNode.as<std::string>());
  if (shader == nullptr) Fail(file, shaderNode, "shader \"" + shaderNode.as<std::string>() + "\" does not exist");
  auto material = std::make_unique<Material>(*shader, std::filesystem::path(file).stem().string());

  if (const YAML::Node blend = root["blend"]) {
    const std::string b = blend.as<std::string>();
    if (b == "opaque") material->SetBlendMode(BlendMode::Opaque);
    else if (b == "transparent") material->SetBlendMode(BlendMode::Transparent);
    else if (b == "additive") material->SetBlendMode(BlendMode::Additive);
    else Fail(file, blend, "unknown blend \"" + b + "\" (opaque, transparent, additive)");
  }
  if (const YAML::Node cull = root["cull"]) {
    const std::string c = cull.as<std::string>();
    if (c == "back") material->SetCullMode(CullMode::Back);
    else if (c == "front") material->SetCullMode(CullMode::Front);
    else if (c == "off") material->SetCullMode(CullMode::Off);
    else Fail(file, cull, "unknown cull \"" + c + "\" (back, front, off)");
  }
  if (const YAML::Node queue = root["queue"]) {
    try {
      const int q = queue.as<int>();
      if (q < 0 || q > 5000) Fail(file, queue, "queue must be between 0 and 5000");
      material->SetRenderQueue(q);
    } catch (const YAML::Exception&) {
      Fail(file, queue, "queue must be a whole number");
    }
  }
  if (const YAML::Node keywords = root["keywords"]) {
    if (!keywords.IsSequence()) Fail(file, keywords, "keywords must be a list");
    for (const YAML::Node& k : keywords) material->EnableKeyword(k.as<std::string>());
  }
  if (const YAML::Node properties = root["properties"]) {
    if (!properties.IsMap()) Fail(file, properties, "properties must be a map of name: value");
    for (const auto& entry : properties) {
      const std::string name = entry.first.as<std::string>();
      const int index = shader->FindProperty(ShaderProperty::ToId(name));
      if (index < 0) Fail(file, entry.first, "shader " + shader->name() + " has no property " + name);
      const ShaderPropertyInfo& info = shader->properties()[static_cast<std::size_t>(index)];
      const YAML::Node& value = entry.second;
      switch (info.type) {
        case ShaderPropertyType::Float:
          try {
            material->SetFloat(info.id, value.as<float>());
          } catch (const YAML::Exception&) {
            Fail(file, value, name + " must be a number");
          }
          break;
        case ShaderPropertyType::Color:
          material->SetVector(info.id, ReadVector(value, file, name, true));
          break;
        case ShaderPropertyType::Vector:
          material->SetVector(info.id, ReadVector(value, file, name, false));
          break;
        case ShaderPropertyType::Texture: {
          const std::string path = value.IsScalar() ? value.as<std::string>() : "";
          if (path.empty()) Fail(file, value, name + " must name a texture");
          const Texture* t = textures ? textures(path) : nullptr;
          if (t == nullptr) Fail(file, value, "texture \"" + path + "\" for " + name + " does not exist");
          material->SetTexture(info.id, t);
          break;
        }
      }
    }
  }
  return material;
}

}  // namespace engine::MaterialDescription
