// Templates: loading 100 templates (our guarded reader and loader against a bare yaml-cpp parse
// of the same texts) and cloning a 50-object template with three components per object
// (against building the same hierarchy by hand in code), in the same run. The last lines give
// our time relative to each baseline and the heap allocations per clone, counted by the
// replaced global operator new of this binary.

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"
#include "bench/common/AllocationCounter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

// The key strings passed to Field are the keys that the template texts use, so renaming one here
// means changing Components() and FiftyObjects() too. Mover covers a number, a vector and a flag.
struct Mover : engine::Component {
  float speed = 0;
  engine::Vector3 direction;
  bool loop = false;
  static void VisitFields(engine::FieldVisitor& v, Mover& c) {
    v.Field("speed", c.speed);
    v.Field("direction", c.direction);
    v.Field("loop", c.loop);
  }
};

struct Tag : engine::Component {
  std::string label;
  int id = 0;
  engine::Color color;
  static void VisitFields(engine::FieldVisitor& v, Tag& c) {
    v.Field("label", c.label);
    v.Field("id", c.id);
    v.Field("color", c.color);
  }
};

// Both references are written as paths in the texts ("..", or "." for the root), while BuildByHand
// sets them straight from objects it already holds.
struct Linker : engine::Component {
  engine::ObjectRef target;
  engine::ComponentRef<Mover> mover;
  static void VisitFields(engine::FieldVisitor& v, Linker& c) {
    v.Field("target", c.target);
    v.Field("mover", c.mover);
  }
};

// Built on the first call and never deleted, so the reference stays valid for every library made
// from it. The names given to Add must match the component keys in the texts.
const engine::ComponentRegistry& Registry() {
  static const engine::ComponentRegistry* registry = [] {
    auto* r = new engine::ComponentRegistry;
    r->Add<Mover>("Mover");
    r->Add<Tag>("Tag");
    r->Add<Linker>("Linker");
    return r;
  }();
  return *registry;
}

constexpr int kBranches = 7;  // root + 7 branches of 6 leaves + 1 = 50 objects
constexpr int kLeaves = 6;
// 1 + 7 * (1 + 6) = 50. The text builder and BuildByHand loop over the same two constants, so both
// hierarchies keep the same shape when these change. main divides the clone's allocations by this
// count.
constexpr int kObjects = 1 + kBranches * (1 + kLeaves);

// The block is indented for a branch, whose keys start at column four. With id 3 it gives speed
// 3.5, label "object 3" and id 3. The same path serves both references of the Linker.
std::string Components(int id, const char* target) {
  return "    components:\n"
         "      - Mover: {speed: " + std::to_string(id) + ".5, direction: [0, 1, 0], loop: yes}\n"
         "      - Tag: {label: \"object " + std::to_string(id) + "\", id: " + std::to_string(id) +
         ", color: \"#FF8000\"}\n"
         "      - Linker: {target: \"" + target + "\", mover: \"" + target + "\"}\n";
}

// A 50-object template: a root, 7 branches and 6 leaves per branch, each object with a Mover,
// a Tag and a Linker pointing at its parent (the root's points at itself).
std::string FiftyObjects(int variant) {
  // The variant changes only the root's name, so the hundred texts are otherwise identical.
  // Variant 0 gives "Root0", the name BuildByHand uses.
  std::string out = "name: Root" + std::to_string(variant) + "\ncomponents:\n";
  out += "  - Mover: {speed: 1, direction: [0, 0, 1], loop: no}\n  - Tag: {label: root, id: 0, color: [1, 1, 1]}\n"
         "  - Linker: {target: ., mover: .}\nchildren:\n";
  // Ids run depth first: branch 0 takes 1, its leaves 2 to 7, branch 1 takes 8, and the last leaf
  // takes 49. BuildByHand counts in the same order.
  int id = 1;
  for (int b = 0; b < kBranches; ++b) {
    out += "  - name: Branch" + std::to_string(b) + "\n    position: [" + std::to_string(b) + ", 0, 0]\n";
    out += Components(id++, "..");
    out += "    children:\n";
    for (int l = 0; l < kLeaves; ++l) {
      std::string leaf = "      - name: Leaf" + std::to_string(l) + "\n        rotation: [0, " + std::to_string(l * 10) +
                         ", 0]\n";
      std::string c = Components(id++, "..");
      std::string indented;
      std::size_t start = 0;
      // Leaves sit one level deeper than branches, so every line of the block moves right by four
      // spaces. The loop relies on the block ending in a newline: without it find would return
      // npos, end + 1 would wrap to 0 and the loop would start again from the top.
      while (start < c.size()) {
        const std::size_t end = c.find('\n', start);
        // The + 1 keeps the newline in the copied piece, so the lines stay separate.
        indented += "    " + c.substr(start, end - start + 1);
        start = end + 1;
      }
      out += leaf + indented;
    }
  }
  return out;
}

// The texts are generated once and shared. The benchmarks fetch them before their loops, so string
// building stays out of the timings.
const std::vector<std::string>& HundredTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (int i = 0; i < 100; ++i) t.push_back(FiftyObjects(i));
    return t;
  }();
  return texts;
}

// Loading: our library (guarded reader, prototypes built) against yaml-cpp's own node tree.
void BM_LoadOurs(benchmark::State& state) {
  const auto& texts = HundredTexts();
  for (auto _ : state) {
    // A fresh library per iteration lets the same hundred paths be loaded again with nothing left
    // from the previous round. Its construction and destruction are part of the measured time, as
    // is the making of the path strings.
    engine::TemplateLibrary library(Registry());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      benchmark::DoNotOptimize(&library.LoadFromText("Prefabs/t" + std::to_string(i), texts[i]));
    }
  }
}

void BM_LoadYamlCpp(benchmark::State& state) {
  const auto& texts = HundredTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      YAML::Node node = YAML::Load(text);
      benchmark::DoNotOptimize(node);
    }
  }
}

// Cloning: Instantiate against the same hierarchy built by hand; each iteration destroys its copy.
void BM_CloneOurs(benchmark::State& state) {
  engine::TemplateLibrary library(Registry());
  // The text is loaded once, before the loop, so the timing covers only the copying and the
  // destruction.
  const engine::Template& t = library.LoadFromText("Prefabs/fifty", HundredTexts()[0]);
  engine::World world;
  for (auto _ : state) {
    engine::GameObject& copy = engine::Instantiate(t, world);
    benchmark::DoNotOptimize(&copy);
    world.DestroyImmediate(copy);
  }
}

engine::GameObject& BuildByHand(engine::World& world) {
  // Fills one object with the three components. The Mover must be added first: the root is its own
  // target, so the lookup at the end has to find the Mover just added. For the other objects the
  // parent was filled earlier.
  auto add = [](engine::GameObject& o, int id, engine::GameObject& target) {
    auto& m = o.AddComponent<Mover>();
    m.speed = static_cast<float>(id) + 0.5f;
    m.direction = {0, 1, 0};
    m.loop = true;
    auto& tag = o.AddComponent<Tag>();
    tag.label = "object " + std::to_string(id);
    tag.id = id;
    tag.color = {1.0f, 0.5f, 0.0f, 1.0f};
    auto& link = o.AddComponent<Linker>();
    link.target = engine::ObjectRef(&target);
    link.mover = engine::ComponentRef<Mover>(target.GetComponent<Mover>());
  };
  engine::GameObject& root = world.CreateObject("Root0");
  // The root stays inactive until the whole hierarchy and its references are in place, and is then
  // activated once at the end.
  root.SetActive(false);
  add(root, 0, root);
  int id = 1;
  for (int b = 0; b < kBranches; ++b) {
    engine::GameObject& branch = world.CreateObject("Branch" + std::to_string(b), &root.transform());
    branch.transform().SetLocalPosition({static_cast<float>(b), 0, 0});
    add(branch, id++, root);
    for (int l = 0; l < kLeaves; ++l) {
      engine::GameObject& leaf = world.CreateObject("Leaf" + std::to_string(l), &branch.transform());
      // Leaf 3 gets {0, 30, 0}, the same angles as "rotation: [0, 30, 0]" in the text.
      leaf.transform().SetLocalEulerAngles({0, static_cast<float>(l * 10), 0});
      add(leaf, id++, branch);
    }
  }
  root.SetActive(true);
  return root;
}

void BM_CloneByHand(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    engine::GameObject& copy = BuildByHand(world);
    benchmark::DoNotOptimize(&copy);
    // Destruction is timed here as well, so both sides of the ratio carry it, and the world does
    // not fill up with copies as iterations go on.
    world.DestroyImmediate(copy);
  }
}

// Heap allocations of one clone (after a warm-up clone), and of one hand-built hierarchy.
double AllocationsPerClone() {
  engine::TemplateLibrary library(Registry());
  const engine::Template& t = library.LoadFromText("Prefabs/fifty", HundredTexts()[0]);
  engine::World world;
  // This clone is made and destroyed before counting starts, so that anything allocated only the
  // first time is left out of the average.
  world.DestroyImmediate(engine::Instantiate(t, world));
  constexpr int kClones = 20;
  std::size_t total = 0;
  for (int i = 0; i < kClones; ++i) {
    const std::size_t before = allocations;
    engine::GameObject& copy = engine::Instantiate(t, world);
    // The difference is taken before the copy is destroyed, so only allocations made by
    // Instantiate count. If the counter goes from 1000 to 1150, this clone adds 150.
    total += allocations - before;
    world.DestroyImmediate(copy);
  }
  return static_cast<double>(total) / kClones;
}

double AllocationsPerHandBuild() {
  engine::World world;
  world.DestroyImmediate(BuildByHand(world));
  const std::size_t before = allocations;
  engine::GameObject& copy = BuildByHand(world);
  const std::size_t used = allocations - before;
  world.DestroyImmediate(copy);
  return static_cast<double>(used);
}

// Still prints the usual console table, and also keeps one time per benchmark for the ratios main
// prints after the run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      // With several repetitions only the "min" aggregate is kept; mean, median and the others are
      // passed over. The name must match the statistic added in Register.
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      // function_name is the name as registered, without the suffixes for repetitions and minimum
      // time, so main can look it up by the same string.
      if (fastest || single) nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  // GetAdjustedRealTime answers in the benchmark's own unit, and Register sets microseconds, so
  // these values are microseconds despite the field's name.
  std::map<std::string, double> nanoseconds;
};

// Gives every benchmark the same settings, so the compared figures are taken alike: seven
// repetitions of at least 0.1 s each, with only the aggregates reported.
void Register(const char* name, void (*bench)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, bench)
      ->Repetitions(7)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(0.1);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // These names are repeated in the lookups below, and both places must change together.
  Register("Load100/yaml-cpp", &BM_LoadYamlCpp);
  Register("Load100/ours", &BM_LoadOurs);
  Register("Clone50/by-hand", &BM_CloneByHand);
  Register("Clone50/ours", &BM_CloneOurs);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // A benchmark left out by a command-line filter has no entry and yields 0. The ratios below then
  // print 0.000 instead of dividing by zero.
  const auto us = [&](const char* name) {
    const auto found = reporter.nanoseconds.find(name);
    return found != reporter.nanoseconds.end() ? found->second : 0.0;  // in the benchmarks' unit (us)
  };
  const double loadOurs = us("Load100/ours");
  const double loadBase = us("Load100/yaml-cpp");
  const double cloneOurs = us("Clone50/ours");
  const double cloneBase = us("Clone50/by-hand");
  std::printf("\nload 100 templates (%d objects each): ours %.0f us, %.1f us per template\n", kObjects, loadOurs,
              loadOurs / 100.0);
  std::printf("ratio ours / yaml-cpp Load (parse only)     %8.3f\n", loadBase > 0 ? loadOurs / loadBase : 0.0);
  std::printf("clone a %d-object template (3 components each, destroy included): ours %.1f us per clone\n", kObjects,
              cloneOurs);
  std::printf("ratio ours / built by hand in code          %8.3f\n", cloneBase > 0 ? cloneOurs / cloneBase : 0.0);
  // Each call is a separate measurement with its own library and world, run after the benchmarks
  // have finished.
  std::printf("allocations per clone, ours                 %8.1f (%.2f per object)\n", AllocationsPerClone(),
              AllocationsPerClone() / kObjects);
  std::printf("allocations per hand-built hierarchy        %8.1f\n", AllocationsPerHandBuild());
  return 0;
}
