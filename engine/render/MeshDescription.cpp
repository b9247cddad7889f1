/*
 * Builds a procedural mesh from a small YAML map. Load reads the whole file and hands its text to
 * Parse, which picks the primitive's builder, draws each argument through a Reader, and names the
 * result. The Reader remembers the keys it was asked for, so that leftover keys can be refused
 * once the builder has run. Problems are reported through the YAML node they concern, which ties
 * them to a place in the text.
 */
#include "engine/render/MeshDescription.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/render/Primitives.h"
#include "engine/resources/YamlDocument.h"
#include "engine/resources/YamlNumbers.h"

namespace engine::MeshDescription {
namespace {

// used_ records each key asked for, whether or not the map has it, so CheckUnused is only
// meaningful after the primitive's arguments have been read.
class Reader {
 public:
  explicit Reader(const YamlNode& root) : root_(root) {}

  // Only an absent key gives the fallback; a key that is present but not a number fails at its own
  // node.
  float Float(const char* key, float fallback) {
    used_.insert(key);
    const YamlNode n = root_.Find(key);
    if (!n) return fallback;
    const std::optional<float> value = YamlFloat(n);
    if (!value) n.Fail(std::string(key) + " must be a number");
    return *value;
  }

  int Int(const char* key, int fallback) {
    used_.insert(key);
    const YamlNode n = root_.Find(key);
    if (!n) return fallback;
    const std::optional<int> value = YamlInt(n);
    if (!value) n.Fail(std::string(key) + " must be a whole number");
    return *value;
  }

  Vector3 Size(const char* key, Vector3 fallback) {
    used_.insert(key);
    const YamlNode n = root_.Find(key);
    if (!n) return fallback;
    // A single number is a uniform size: 2 gives (2, 2, 2).
    if (const std::optional<float> s = YamlFloat(n)) return {*s, *s, *s};
    if (n.IsSequence() && n.size() == 3) {
      const std::optional<float> x = YamlFloat(n[0]), y = YamlFloat(n[1]), z = YamlFloat(n[2]);
      // A list with an element that is not a number falls through to the same failure as a list of
      // the wrong length.
      if (x && y && z) return {*x, *y, *z};
    }
    n.Fail(std::string(key) + " must be a number or [x, y, z]");
  }

  // Refuses keys the primitive does not read, so a typo does not pass silently.
  void CheckUnused(const std::string& primitive) const {
    for (std::size_t i = 0; i < root_.size(); ++i) {
      const std::string key(root_.KeyAt(i).Scalar());
      // Parse reads these two keys itself, without the Reader, so they never enter used_.
      if (key != "primitive" && key != "name" && used_.count(key) == 0) {
        root_.KeyAt(i).Fail("unknown key \"" + key + "\" for a " + primitive);
      }
    }
  }

 private:
  YamlNode root_;
  std::set<std::string, std::less<>> used_;
};

}  // namespace

Mesh Parse(std::string_view text, const std::string& file) {
  const YamlDocument doc = YamlDocument::Parse(text, file);
  const YamlNode root = doc.root();
  if (!root.IsMap()) root.Fail("a mesh description is a map with a \"primitive\" key");
  const YamlNode kind = root.Find("primitive");
  // A missing key has no node to report at, so the root stands in for it.
  if (!kind.IsScalar()) (kind ? kind : root).Fail("the description needs \"primitive: <kind>\"");
  const std::string primitive(kind.Scalar());
  Reader r(root);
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
      kind.Fail("unknown primitive \"" + primitive + "\" (cube, sphere, capsule, cylinder, plane, quad)");
    }
  } catch (const std::invalid_argument& e) {
    // An std::invalid_argument thrown while building knows nothing of the file; failing at the
    // root adds the position.
    root.Fail(e.what());
  }
  r.CheckUnused(primitive);
  if (const YamlNode name = root.Find("name")) {
    if (!name.IsScalar()) name.Fail("name must be a single value, not " + name.Describe());
    mesh.SetName(std::string(name.Scalar()));
  } else {
    // For example, props/ball.yaml names the mesh "ball".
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
