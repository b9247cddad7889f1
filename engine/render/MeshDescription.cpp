#include "engine/render/MeshDescription.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/render/Primitives.h"

namespace engine::MeshDescription {
namespace {

[[noreturn]] void Fail(const std::string& file, const YAML::Node& node, const std::string& problem) {
  const int line = node.IsDefined() ? node.Mark().line + 1 : 1;
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + problem);
}

class Reader {
 public:
  Reader(const YAML::Node& root, std::string file) : root_(root), file_(std::move(file)) {}

  float Float(const char* key, float fallback) {
    used_.insert(key);
    const YAML::Node n = root_[key];
    if (!n) return fallback;
    try {
      return n.as<float>();
    } catch (const YAML::Exception&) {
      Fail(file_, n, std::string(key) + " must be a number");
    }
  }

  int Int(const char* key, int fallback) {
    used_.insert(key);
    const YAML::Node n = root_[key];
    if (!n) return fallback;
    try {
      return n.as<int>();
    } catch (const YAML::Exception&) {
      Fail(file_, n, std::string(key) + " must be a whole number");
    }
  }

  Vector3 Size(const char* key, Vector3 fallback) {
    used_.insert(key);
    const YAML::Node n = root_[key];
    if (!n) return fallback;
    try {
      if (n.IsScalar()) {
        const float s = n.as<float>();
        return {s, s, s};
      }
      if (n.IsSequence() && n.size() == 3) return {n[0].as<float>(), n[1].as<float>(), n[2].as<float>()};
    } catch (const YAML::Exception&) {
    }
    Fail(file_, n, std::string(key) + " must be a number or [x, y, z]");
  }

  // Refuses keys the primitive does not read, so a typo does not pass silently.
  void CheckUnused(const std::string& primitive) {
    for (const auto& entry : root_) {
      const std::string key = entry.first.as<std::string>();
      if (key != "primitive" && key != "name" && used_.count(key) == 0) {
        Fail(file_, entry.first, "unknown key \"" + key + "\" for a " + primitive);
      }
    }
  }

 private:
  const YAML::Node& root_;
  std::string file_;
  std::set<std::string> used_;
};

}  // namespace

Mesh Parse(std::string_view text, const std::string& file) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::ParserException& e) {
    throw std::runtime_error(file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  if (!root.IsMap()) throw std::runtime_error(file + ":1: a mesh description is a map with a \"primitive\" key");
  const YAML::Node kind = root["primitive"];
  if (!kind || !kind.IsScalar()) Fail(file, root, "the description needs \"primitive: <kind>\"");
  const std::string primitive = kind.as<std::string>();
  Reader r(root, file);
  Mesh mesh;
  try {
    if (primitive == "cube") {
      mesh = Primitives::Cube(r.Size("size", Vector3::One()));
    } else if (primitive == "sphere") {
      mesh = Primitives::Sphere(r.Float("radius", 0.5f), r.Int("segments", 24), r.Int("rings", 16));
    } else if (primitive == "capsule") {
      mesh = Primitives::Capsule(r.Float("radius", 0.5f), r.Float("height", 2.0f), r.Int("segments", 24),
                                 r.Int("rings", 8));
    } else if (primitive == "cylinder") {
      mesh = Primitives::Cylinder(r.Float("radius", 0.5f), r.Float("height", 2.0f), r.Int("segments", 24));
    } else if (primitive == "plane") {
      mesh = Primitives::Plane(r.Float("width", 10.0f), r.Float("depth", 10.0f), r.Int("subdivisions", 10));
    } else if (primitive == "quad") {
      mesh = Primitives::Quad(r.Float("width", 1.0f), r.Float("height", 1.0f));
    } else {
      Fail(file, kind, "unknown primitive \"" + primitive + "\" (cube, sphere, capsule, cylinder, plane, quad)");
    }
  } catch (const std::invalid_argument& e) {
    Fail(file, root, e.what());
  }
  r.CheckUnused(primitive);
  if (const YAML::Node name = root["name"]) {
    mesh.SetName(name.as<std::string>());
  } else {
    mesh.SetName(std::filesystem::path(file).stem().string());
  }
  return mesh;
}

Mesh Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the mesh description " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

}  // namespace engine::MeshDescription
