// Pools and scene assembly, each against a baseline measured in the same run:
//   - 1,000 pool hand-outs and 1,000 take-backs (newest first, and oldest first, which pays the
//     linear removal from the active list) against activating and deactivating the same 1,000
//     objects directly;
//   - a full scene assembly as at start-up (two cameras stacked, the canvas, "Misc", twelve
//     presentations with three buttons each, sorted under the canvas) against cloning the same
//     templates with the bare template copier;
//   - frames of the assembled scene in steady state, one presentation animating, against frames
//     of an empty world;
//   - heap allocations per hand-out cycle and per frame, counted by a replaced operator new
//     (goal 0).
// The last lines print the ratios and the goals.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Template.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Canvas.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/entities/IPoolable.h"
#include "framework/entities/Pool.h"
#include "framework/entities/Presentation.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "framework/scenes/ScenesManager.h"
#include "bench/common/AllocationCounter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

using Orvane::Templates;
using Orvane::Entities::Node;
using Orvane::Managers::PrefabsManager;
using Orvane::Managers::ScenesManager;

constexpr int kElements = 1000;
constexpr int kPresentations = 12;
constexpr float kFrame = 1.0f / 60.0f;

// A pooled element.
class Coin : public Node, public Orvane::Entities::IPoolable {};
// A plain scene entity ("Misc").
class Prop : public Node {};
// The camera entity brings its camera component (templates cannot carry engine components yet).
class RigCamera : public Orvane::Entities::Camera {
 protected:
  void Awake() override {
    if (gameObject().GetComponent<engine::Camera>() == nullptr) gameObject().AddComponent<engine::Camera>();
  }
};
class Overlay : public Orvane::Presentations::Presentation {};

void RegisterBenchEntities(engine::ComponentRegistry& registry) {
  registry.Add<Coin>("Coin");
  registry.Add<Prop>("Prop");
  registry.Add<RigCamera>("RigCamera");
  registry.Add<Overlay>("Overlay");
}

// The content folder of the bench: cameras, canvas, "Misc", presentations and a poolable coin.
struct Content {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-bench-scenes-" + std::to_string(::getpid()));

  Content() {
    std::filesystem::remove_all(root);
    Write("Prefabs/Cameras/camera.main.yaml", "name: MainCamera\ncomponents:\n  - RigCamera: {}\n");
    Write("Prefabs/Cameras/camera.ui.yaml", "name: UICamera\ncomponents:\n  - RigCamera: {}\n");
    Write("Prefabs/UI/canvas.yaml", "name: Canvas\ncomponents:\n  - Orvane.Entities.Canvas: {}\n");
    Write("Prefabs/Items/coin.yaml", "name: Coin\ncomponents:\n  - Coin: {}\n");
    for (int i = 0; i < 5; ++i)
      Write("Prefabs/Misc/prop" + std::to_string(i) + ".yaml", "name: Prop\ncomponents:\n  - Prop: {}\n");
    for (int i = 0; i < kPresentations; ++i) {
      std::string text = "name: Screen" + std::to_string(i) + "\ncomponents:\n  - Overlay: {orderInParent: " +
                         std::to_string((i * 7) % 5) + ", showingAnimationTime: 0.5, hidingAnimationTime: 0.5}\n" +
                         "children:\n";
      for (int b = 0; b < 3; ++b)
        text += "  - name: Button" + std::to_string(b) + "\n    components:\n      - Orvane.Entities.Button: {}\n";
      Write("Prefabs/UI/Screens/screen" + std::to_string(i) + ".yaml", text);
    }
    engine::Paths::SetContentDirectory(root);
    engine::Paths::SetGeneratedContentDirectory({});
    Orvane::ContentStore::Reset();
    Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
    Templates::AddComponentTypes(&RegisterBenchEntities);
    // Parsed once, as the running game parses them once.
    Templates::LoadAll(Templates::prefabsFolder);
  }
  ~Content() { std::filesystem::remove_all(root); }

  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
};

Content& TheContent() {
  static Content content;
  return content;
}

void Record(benchmark::State& state, long allocationsBefore) {
  state.counters["allocs_per_iteration"] =
      static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
}

// --- Pools ------------------------------------------------------------------------------------

struct PoolScene {
  engine::World world;
  std::unique_ptr<Orvane::Pool> pool;
  std::vector<Node*> out;
  PoolScene() {
    world.MakeActive();
    TheContent();
    pool = std::make_unique<Orvane::Pool>(*Templates::Load("Prefabs/Items/coin").root().GetComponent<Coin>());
    out.reserve(kElements);
    // Grown once to what the run needs: later cycles make no clone.
    for (int i = 0; i < kElements; ++i) out.push_back(&pool->Create());
    pool->Clear();
    out.clear();
  }
};

void BM_PoolHandOutTakeBackNewestFirst(benchmark::State& state) {
  PoolScene scene;
  const long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < kElements; ++i) scene.out.push_back(&scene.pool->Create());
    for (int i = kElements; i-- > 0;) scene.out[static_cast<std::size_t>(i)]->Dispose();
    scene.out.clear();
  }
  Record(state, before);
}
BENCHMARK(BM_PoolHandOutTakeBackNewestFirst);

void BM_PoolHandOutTakeBackOldestFirst(benchmark::State& state) {
  PoolScene scene;
  const long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < kElements; ++i) scene.out.push_back(&scene.pool->Create());
    for (Node* element : scene.out) element->Dispose();
    scene.out.clear();
  }
  Record(state, before);
}
BENCHMARK(BM_PoolHandOutTakeBackOldestFirst);

// Baseline: the activation and deactivation a hand-out and a take-back cannot avoid.
void BM_BaselineActivateDeactivate(benchmark::State& state) {
  engine::World world;
  world.MakeActive();
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < kElements; ++i) {
    engine::GameObject& o = world.CreateObject("Coin");
    o.AddComponent<Coin>();
    o.SetActive(false);
    objects.push_back(&o);
  }
  const long before = allocations.load();
  for (auto _ : state) {
    for (engine::GameObject* o : objects) o->SetActive(true);
    for (engine::GameObject* o : objects) o->SetActive(false);
  }
  Record(state, before);
}
BENCHMARK(BM_BaselineActivateDeactivate);

// --- Scene assembly -------------------------------------------------------------------------

// The assembly's steps without the once-only subscription (so that it can run again per world).
void Assemble() {
  ScenesManager::InstantiateCamera();
  ScenesManager::InstantiateCanvas();
  ScenesManager::InstantiatePrefabs(ScenesManager::miscFolder);
  ScenesManager::InstantiatePresentations();
}

void BM_SceneAssembly(benchmark::State& state) {
  TheContent();
  const long before = allocations.load();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    world->MakeActive();
    state.ResumeTiming();
    Assemble();
    state.PauseTiming();
    PrefabsManager::ClearPrefabs<Node>();
    world.reset();
    state.ResumeTiming();
  }
  Record(state, before);
}
BENCHMARK(BM_SceneAssembly)->Unit(benchmark::kMicrosecond);

// Baseline: the same templates copied with the bare copier, presentations put under the canvas.
void BM_BaselineCloneTemplates(benchmark::State& state) {
  TheContent();
  std::vector<const engine::Template*> all = Templates::LoadAll(Templates::prefabsFolder);
  std::erase_if(all, [](const engine::Template* t) { return t->path() == "Prefabs/Items/coin"; });
  const long before = allocations.load();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    world->MakeActive();
    state.ResumeTiming();
    engine::Transform* canvas = nullptr;
    for (const engine::Template* t : all) {
      engine::GameObject& copy = Templates::Instantiate(t->root());
      if (t->path() == "Prefabs/UI/canvas") canvas = &copy.transform();
      if (canvas != nullptr && t->path().starts_with("Prefabs/UI/Screens")) copy.transform().SetParent(canvas, false);
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  Record(state, before);
}
BENCHMARK(BM_BaselineCloneTemplates)->Unit(benchmark::kMicrosecond);

// --- Steady-state frames ----------------------------------------------------------------------

void BM_AssembledSceneFrame(benchmark::State& state) {
  TheContent();
  engine::World world;
  world.MakeActive();
  Assemble();
  for (int i = 0; i < 10; ++i) world.RunFrame(kFrame);  // start steps: every presentation hides
  // One presentation animating in and out for the whole run, as screens do.
  auto* overlay = Orvane::Managers::CanvasManager::GetCanvas()
                      ->transform()
                      .children()[0]
                      ->gameObject()
                      .GetComponent<Orvane::Presentations::Presentation>();
  for (int i = 0; i < 120; ++i) {
    if (!overlay->IsShowAnimationRunning() && !overlay->IsHideAnimationRunning()) overlay->Toggle(nullptr);
    world.RunFrame(kFrame);
  }
  const long before = allocations.load();
  for (auto _ : state) {
    if (!overlay->IsShowAnimationRunning() && !overlay->IsHideAnimationRunning()) overlay->Toggle(nullptr);
    world.RunFrame(kFrame);
  }
  Record(state, before);
  PrefabsManager::ClearPrefabs<Node>();
}
BENCHMARK(BM_AssembledSceneFrame);

void BM_BaselineEmptyFrame(benchmark::State& state) {
  engine::World world;
  world.MakeActive();
  const long before = allocations.load();
  for (auto _ : state) world.RunFrame(kFrame);
  Record(state, before);
}
BENCHMARK(BM_BaselineEmptyFrame);

// Collects each run's time per iteration for the ratios printed at the end.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      ns[run.benchmark_name()] = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
      const auto found = run.counters.find("allocs_per_iteration");
      if (found != run.counters.end()) allocs[run.benchmark_name()] = found->second.value;
    }
  }
  std::map<std::string, double> ns;
  std::map<std::string, double> allocs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  auto ratio = [&](const char* a, const char* b) {
    return summary.ns.contains(a) && summary.ns.contains(b) && summary.ns[b] > 0 ? summary.ns[a] / summary.ns[b] : 0.0;
  };
  std::printf("\n1,000 hand-outs + take-backs, newest first: %.0f ns (%.1f ns per element), %.2fx bare activation\n",
              summary.ns["BM_PoolHandOutTakeBackNewestFirst"], summary.ns["BM_PoolHandOutTakeBackNewestFirst"] / kElements,
              ratio("BM_PoolHandOutTakeBackNewestFirst", "BM_BaselineActivateDeactivate"));
  std::printf("1,000 hand-outs + take-backs, oldest first: %.0f ns, %.2fx bare activation (linear removal)\n",
              summary.ns["BM_PoolHandOutTakeBackOldestFirst"],
              ratio("BM_PoolHandOutTakeBackOldestFirst", "BM_BaselineActivateDeactivate"));
  std::printf("allocations per 1,000-element cycle: %.2f newest first, %.2f oldest first (goal 0)\n",
              summary.allocs["BM_PoolHandOutTakeBackNewestFirst"], summary.allocs["BM_PoolHandOutTakeBackOldestFirst"]);
  std::printf("scene assembly: %.1f us, %.2fx cloning the same templates bare; %.0f allocations\n",
              summary.ns["BM_SceneAssembly"] / 1e3, ratio("BM_SceneAssembly", "BM_BaselineCloneTemplates"),
              summary.allocs["BM_SceneAssembly"]);
  std::printf("assembled scene, steady state: %.0f ns per frame (%.2fx an empty world's frame), %.2f allocations per frame (goal 0)\n",
              summary.ns["BM_AssembledSceneFrame"], ratio("BM_AssembledSceneFrame", "BM_BaselineEmptyFrame"),
              summary.allocs["BM_AssembledSceneFrame"]);
  benchmark::Shutdown();
  return 0;
}
