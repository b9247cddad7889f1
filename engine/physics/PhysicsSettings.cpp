/*
 * Turns settings text into a checked PhysicsSettings. Load bounds the file's size, reads it whole
 * and hands the text to Parse, then publishes the layer names to engine::Layers. Parse changes
 * nothing global, so a bad file leaves the registered names as they were. It reads the layers
 * first because the ignored pairs refer to them by name; keys other than the layers are optional
 * and keep their defaults when absent.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/Layers.h"
#include "engine/core/Paths.h"
#include "engine/resources/YamlDocument.h"
#include "engine/resources/YamlNumbers.h"

namespace engine {
namespace {

// A null entry reads as an empty string, so a bare ~ in the layer list means an unused layer, just
// like "".
std::string Scalar(const YamlNode& node, const std::string& what) {
  if (node.IsNull()) return {};
  if (!node.IsScalar()) node.Fail(what + " must be a plain value");
  return std::string(node.Scalar());
}

float Float(const YamlNode& node, const std::string& what) {
  if (!node.IsScalar()) node.Fail(what + " must be a number");
  const std::optional<float> value = YamlFloat(node);
  if (!value) node.Fail(what + " must be a number, not \"" + std::string(node.Scalar()) + "\"");
  return *value;
}

int Int(const YamlNode& node, const std::string& what) {
  if (!node.IsScalar()) node.Fail(what + " must be a whole number");
  const std::optional<int> value = YamlInt(node);
  if (!value) node.Fail(what + " must be a whole number, not \"" + std::string(node.Scalar()) + "\"");
  return *value;
}

}  // namespace

PhysicsSettings PhysicsSettings::Parse(std::string_view text, const std::string& fileName) {
  const YamlDocument doc = YamlDocument::Parse(text, fileName);
  const YamlNode root = doc.root();
  if (!root.IsMap()) root.Fail("expected a map with \"layers\" and \"ignoreCollisions\"");
  root.RequireOnlyKeys({"layers", "ignoreCollisions", "gravity", "fixedTimeStep", "maxSubSteps"});

  PhysicsSettings settings;
  const YamlNode layers = root.Find("layers");
  if (!layers) root.Fail("\"layers\" is missing");
  if (!layers.IsSequence() || layers.size() != static_cast<std::size_t>(CollisionMatrix::kLayerCount)) {
    layers.Fail("\"layers\" must list exactly 32 names, one per layer (\"\" for an unused layer)");
  }
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string name = Scalar(layers[i], "a layer name");
    // Compares with earlier entries only, and skips empty names, which may repeat. If entries 3
    // and 7 are both "Rock", the error is raised at entry 7 and names layers 3 and 7.
    for (std::size_t j = 0; j < i && !name.empty(); ++j) {
      if (settings.layerNames[j] == name) {
        layers[i].Fail("layer name \"" + name + "\" is used by layers " + std::to_string(j) + " and " +
                       std::to_string(i));
      }
    }
    settings.layerNames[i] = name;
  }

  // Duplicates were refused above, so the first match is the only one. An empty name is never
  // matched, since it would otherwise pick the first unused layer.
  auto layerOf = [&](const YamlNode& node) {
    const std::string name = Scalar(node, "a layer name");
    for (int i = 0; i < CollisionMatrix::kLayerCount; ++i)
      if (!name.empty() && settings.layerNames[static_cast<std::size_t>(i)] == name) return i;
    // No value is returned past this point, so the lambda relies on Fail throwing.
    node.Fail("no layer is named \"" + name + "\"");
  };
  if (const YamlNode pairs = root.Find("ignoreCollisions")) {
    if (!pairs.IsSequence()) pairs.Fail("\"ignoreCollisions\" must be a list of [layer, layer] pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const YamlNode pair = pairs[i];
      if (!pair.IsSequence() || pair.size() != 2) pair.Fail("each ignored pair must be [layer, layer]");
      // The matrix is symmetric, so the order within a pair does not matter. Naming the same layer
      // twice stops that layer from colliding with itself.
      settings.collisionMatrix.SetCollides(layerOf(pair[0]), layerOf(pair[1]), false);
    }
  }
  if (const YamlNode gravity = root.Find("gravity")) {
    if (!gravity.IsSequence() || gravity.size() != 3) gravity.Fail("\"gravity\" must be [x, y, z]");
    settings.gravity = {Float(gravity[0], "gravity x"), Float(gravity[1], "gravity y"), Float(gravity[2], "gravity z")};
  }
  if (const YamlNode step = root.Find("fixedTimeStep")) {
    settings.fixedTimeStep = Float(step, "\"fixedTimeStep\"");
    // Written as a negated "greater than" so that NaN, for which every ordered comparison is
    // false, is refused too.
    if (!(settings.fixedTimeStep > 0.0f) || settings.fixedTimeStep > 0.1f) {
      step.Fail("\"fixedTimeStep\" must be more than 0 and at most 0.1 seconds");
    }
  }
  if (const YamlNode steps = root.Find("maxSubSteps")) {
    settings.maxSubSteps = Int(steps, "\"maxSubSteps\"");
    // Together with the step this bounds the time one Step can simulate: about 0.13 s by default
    // (8 × 1/60), and 6.4 s at the largest values (64 × 0.1).
    if (settings.maxSubSteps < 1 || settings.maxSubSteps > 64) steps.Fail("\"maxSubSteps\" must be 1..64");
  }
  return settings;
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  // The error_code overload reports a missing file without throwing, so the failure can be raised
  // below in this class's own wording.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw std::runtime_error(name + ": cannot read the physics settings: " + error.message());
  // Checked before the buffer is allocated. A file of exactly 1048576 bytes still passes.
  if (size > kMaxFileBytes) {
    throw std::runtime_error(name + ": the physics settings are " + std::to_string(size) +
                             " bytes, more than the 1 MiB allowed");
  }
  // Binary mode keeps line endings untranslated, so the number of bytes read can match file_size.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(name + ": cannot open the physics settings");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Catches a read error as well as a file that shrank after its size was taken.
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    throw std::runtime_error(name + ": cannot read the physics settings");
  }
  PhysicsSettings settings = Parse(text, name);
  settings.RegisterLayerNames();
  return settings;
}

PhysicsSettings PhysicsSettings::LoadDefault() { return Load(Paths::ContentDirectory() / "Settings" / "physics.yaml"); }

void PhysicsSettings::RegisterLayerNames() const {
  // Empty names are written too, which clears any left from settings registered earlier.
  for (int i = 0; i < CollisionMatrix::kLayerCount; ++i) Layers::SetName(i, layerNames[static_cast<std::size_t>(i)]);
}

}  // namespace engine
