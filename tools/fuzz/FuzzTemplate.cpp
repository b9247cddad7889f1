// The template loader on arbitrary bytes, with a few component types of every field kind: a
// load gives a template that instantiates and dumps, or a ResourceError naming the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"

namespace {

enum class Axis { X, Y, Z };
ORVANE_ENUM_NAMES(Axis, {Axis::X, "X"}, {Axis::Y, "Y"}, {Axis::Z, "Z"})

struct Mesh {};

// A plain record rather than a component: Bag holds it both as a single field and as list
// elements, so nested VisitFields calls and a list inside a list element are exercised.
struct Step {
  float time = 0;
  engine::Color color;
  std::vector<int> marks;
  static void VisitFields(engine::FieldVisitor& v, Step& s) {
    v.Field("time", s.time);
    v.Field("color", s.color);
    v.Field("marks", s.marks);
  }
};

struct Spin : engine::Component {
  float speed = 0;
  Axis axis = Axis::Y;
  engine::Quaternion start;
  bool reverse = false;
  static void VisitFields(engine::FieldVisitor& v, Spin& c) {
    v.Field("speed", c.speed);
    v.Field("axis", c.axis);
    v.Field("start", c.start);
    v.Field("reverse", c.reverse);
  }
};

// Covers references: to an object, to a component of a given type, and a list of object
// references.
struct Link : engine::Component {
  engine::ObjectRef target;
  engine::ComponentRef<Spin> spin;
  std::vector<engine::ObjectRef> others;
  static void VisitFields(engine::FieldVisitor& v, Link& c) {
    v.Field("target", c.target);
    v.Field("spin", c.spin);
    v.Field("others", c.others);
  }
};

// Gathers the remaining field kinds: numbers of different widths, text, vectors, lists, nested
// records, an asset reference and a template reference. The unsigned char and the vector<bool>
// differ from their neighbours in range and element access.
struct Bag : engine::Component {
  int count = 0;
  unsigned char level = 0;
  double weight = 0;
  std::string label;
  engine::Vector2 size;
  engine::Vector4 rect;
  std::vector<std::string> tags;
  std::vector<bool> flags;
  std::vector<Step> steps;
  Step main;
  engine::AssetRef<Mesh> mesh;
  engine::TemplateRef next;
  static void VisitFields(engine::FieldVisitor& v, Bag& c) {
    v.Field("count", c.count);
    v.Field("level", c.level);
    v.Field("weight", c.weight);
    v.Field("label", c.label);
    v.Field("size", c.size);
    v.Field("rect", c.rect);
    v.Field("tags", c.tags);
    v.Field("flags", c.flags);
    v.Field("steps", c.steps);
    v.Field("main", c.main);
    v.Field("mesh", c.mesh);
    v.Field("next", c.next);
  }
};

// Built on the first call and shared by later inputs, so registration is not repeated per run. It
// is never deleted, but the static pointer keeps it reachable, so a leak checker does not report
// it.
const engine::ComponentRegistry& Registry() {
  static const engine::ComponentRegistry* registry = [] {
    auto* r = new engine::ComponentRegistry;
    r->Add<Spin>("Spin");
    r->Add<Link>("Link");
    r->Add<Bag>("Bag");
    return r;
  }();
  return *registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static Mesh cube;
  engine::AssetResolvers assets;
  // Only "Cube" resolves; other names give nullptr, so inputs can reach both outcomes. The mesh is
  // static, so its address stays valid across runs.
  assets.Install<Mesh>("mesh", [](std::string_view name) { return name == "Cube" ? &cube : nullptr; });
  // A new library per input keeps one run's templates out of the next, which lets a finding be
  // reproduced from its input alone.
  engine::TemplateLibrary library(Registry(), nullptr, &assets);
  try {
    const engine::Template& t = library.LoadFromText("Prefabs/fuzz", text);
    engine::World world;
    engine::GameObject& copy = engine::Instantiate(t, world);
    // Instantiates from the live copy as well as from the template, so both overloads run on the
    // same data.
    engine::Instantiate(copy, Registry());
    if (engine::DumpHierarchy(copy, Registry()).empty()) std::abort();
  } catch (const engine::ResourceError& e) {
    if (e.file() != "Prefabs/fuzz.yaml") std::abort();  // every error names the file
  }
  return 0;
}
