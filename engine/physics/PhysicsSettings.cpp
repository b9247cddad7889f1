#include "engine/physics/PhysicsSettings.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Layers.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

class Reader {
 public:
  explicit Reader(const std::string& fileName) : fileName_(fileName) {}

  [[noreturn]] void Fail(const YAML::Node& at, const std::string& problem) const { Fail(at.Mark(), problem); }
  [[noreturn]] void Fail(const YAML::Mark& mark, const std::string& problem) const {
    const int line = mark.line >= 0 ? mark.line + 1 : 1;
    throw std::runtime_error(fileName_ + ":" + std::to_string(line) + ": " + problem);
  }

  std::string Scalar(const YAML::Node& node, const std::string& what) const {
    if (node.IsNull()) return {};
    if (!node.IsScalar()) Fail(node, what + " must be a plain value");
    return node.Scalar();
  }

  float Float(const YAML::Node& node, const std::string& what) const {
    if (!node.IsScalar()) Fail(node, what + " must be a number");
    try {
      const float value = node.as<float>();
      if (!std::isfinite(value)) Fail(node, what + " must be finite");
      return value;
    } catch (const YAML::Exception&) {
      Fail(node, what + " must be a number, not \"" + node.Scalar() + "\"");
    }
  }

  int Int(const YAML::Node& node, const std::string& what) const {
    if (!node.IsScalar()) Fail(node, what + " must be a whole number");
    try {
      return node.as<int>();
    } catch (const YAML::Exception&) {
      Fail(node, what + " must be a whole number, not \"" + node.Scalar() + "\"");
    }
  }

 private:
  const std::string& fileName_;
};

}  // namespace

PhysicsSettings PhysicsSettings::Parse(std::string_view text, const std::string& fileName) {
  const Reader reader(fileName);
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    reader.Fail(e.mark, e.msg);
  }
  if (!root.IsMap()) reader.Fail(root, "expected a map with \"layers\" and \"ignoreCollisions\"");

  PhysicsSettings settings;
  bool haveLayers = false;
  for (const auto& entry : root) {
    const std::string key = reader.Scalar(entry.first, "a key");
    const YAML::Node& value = entry.second;
    if (key == "layers") {
      if (!value.IsSequence() || value.size() != static_cast<std::size_t>(CollisionMatrix::kLayerCount)) {
        reader.Fail(value, "\"layers\" must list exactly 32 names, one per layer (\"\" for an unused layer)");
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string name = reader.Scalar(value[i], "a layer name");
        for (std::size_t j = 0; j < i && !name.empty(); ++j) {
          if (settings.layerNames[j] == name) {
            reader.Fail(value[i], "layer name \"" + name + "\" is used by layers " + std::to_string(j) + " and " +
                                      std::to_string(i));
          }
        }
        settings.layerNames[i] = name;
      }
      haveLayers = true;
    } else if (key == "ignoreCollisions" || key == "gravity" || key == "fixedTimeStep" || key == "maxSubSteps") {
      // Read below, once the layer names are known.
    } else {
      reader.Fail(entry.first, "unknown key \"" + key + "\"");
    }
  }
  if (!haveLayers) reader.Fail(root, "\"layers\" is missing");

  auto layerOf = [&](const YAML::Node& node) {
    const std::string name = reader.Scalar(node, "a layer name");
    for (int i = 0; i < CollisionMatrix::kLayerCount; ++i)
      if (!name.empty() && settings.layerNames[static_cast<std::size_t>(i)] == name) return i;
    reader.Fail(node, "no layer is named \"" + name + "\"");
  };
  const YAML::Node& settingsRoot = root;
  if (const YAML::Node pairs = settingsRoot["ignoreCollisions"]) {
    if (!pairs.IsSequence()) reader.Fail(pairs, "\"ignoreCollisions\" must be a list of [layer, layer] pairs");
    for (const YAML::Node& pair : pairs) {
      if (!pair.IsSequence() || pair.size() != 2) reader.Fail(pair, "each ignored pair must be [layer, layer]");
      settings.collisionMatrix.SetCollides(layerOf(pair[0]), layerOf(pair[1]), false);
    }
  }
  if (const YAML::Node gravity = settingsRoot["gravity"]) {
    if (!gravity.IsSequence() || gravity.size() != 3) reader.Fail(gravity, "\"gravity\" must be [x, y, z]");
    settings.gravity = {reader.Float(gravity[0], "gravity x"), reader.Float(gravity[1], "gravity y"),
                        reader.Float(gravity[2], "gravity z")};
  }
  if (const YAML::Node step = settingsRoot["fixedTimeStep"]) {
    settings.fixedTimeStep = reader.Float(step, "\"fixedTimeStep\"");
    if (!(settings.fixedTimeStep > 0.0f) || settings.fixedTimeStep > 0.1f) {
      reader.Fail(step, "\"fixedTimeStep\" must be more than 0 and at most 0.1 seconds");
    }
  }
  if (const YAML::Node steps = settingsRoot["maxSubSteps"]) {
    settings.maxSubSteps = reader.Int(steps, "\"maxSubSteps\"");
    if (settings.maxSubSteps < 1 || settings.maxSubSteps > 64) reader.Fail(steps, "\"maxSubSteps\" must be 1..64");
  }
  return settings;
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw std::runtime_error(name + ": cannot read the physics settings: " + error.message());
  if (size > kMaxFileBytes) {
    throw std::runtime_error(name + ": the physics settings are " + std::to_string(size) +
                             " bytes, more than the 1 MiB allowed");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(name + ": cannot open the physics settings");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    throw std::runtime_error(name + ": cannot read the physics settings");
  }
  PhysicsSettings settings = Parse(text, name);
  settings.RegisterLayerNames();
  return settings;
}

PhysicsSettings PhysicsSettings::LoadDefault() { return Load(Paths::ContentDirectory() / "Settings" / "physics.yaml"); }

void PhysicsSettings::RegisterLayerNames() const {
  for (int i = 0; i < CollisionMatrix::kLayerCount; ++i) Layers::SetName(i, layerNames[static_cast<std::size_t>(i)]);
}

}  // namespace engine
