// The level world, each against a baseline measured in the same run, on the shipped content:
//   - a whole reset of the largest level (teardown of the previous one, the three blocks
//     instantiated and placed, the track stitched, its vertex path, the road meshes and their
//     colliders in a physics world) against instantiating the same four templates alone (goal
//     <= 2 ms), with its allocation count;
//   - a frame of that level with every obstacle moving, physics stepped, against an empty
//     world's frame, with its allocations (goal 0).
// The last lines print the ratios and the goals.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/bezier/PathComponent.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Template.h"
#include "engine/ui/UIComponents.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/kernel/Events.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/PrefabsManager.h"
#include "framework/services/ServiceComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/events/Events.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/UIStateMachine.h"
#include "game/presentation/PresentationComponents.h"
#include "game/settings/GameSettingsClasses.h"
#include "game/settings/Levels.h"
#include "game/world/GenerationManager.h"
#include "game/world/PathBuilder.h"
#include "game/world/WorldComponents.h"

namespace {

using orvane::bench::allocations;
using Orvane::Application::Managers::ElementsManager;
using Orvane::Application::Managers::GenerationManager;
using Orvane::Application::Managers::LevelsManager;

constexpr float kFrame = 1.0f / 60.0f;

// The shipped content, its templates parsed once (as the running game parses them once), and
// the number of the level with the most objects.
struct Content {
  int largest = 1;
  Content() {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "orvane-bench-world";
    std::filesystem::remove_all(data);
    engine::Paths::SetDataDirectory(data);
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    Orvane::ContentStore::Reset();
    Orvane::Settings::SettingsClasses::Add(Orvane::Settings::FrameworkSettingsClasses());
    Orvane::Settings::SettingsClasses::Add(Orvane::Application::Settings::GameSettingsClasses());
    Orvane::Application::Events::Register();
    for (auto add : {&Orvane::Entities::RegisterComponents, &engine::RegisterRenderComponents,
                     &engine::RegisterPhysicsComponents, &engine::RegisterBezierComponents,
                     &engine::RegisterAnimationComponents, &engine::RegisterUIComponents,
                     &Orvane::Audio::RegisterComponents, &Orvane::Application::RegisterFlowComponents,
                     &Orvane::Application::RegisterPresentationComponents,
                     &Orvane::Application::RegisterWorldComponents, &Orvane::Application::RegisterCharacterComponents})
      Orvane::Templates::AddComponentTypes(add);
    engine::PhysicsSettings::LoadDefault();  // the layer names the templates use
    Orvane::Templates::LoadAll(Orvane::Templates::prefabsFolder);
    Orvane::Application::Controllers::GlobalStateMachine::RuntimeInitializeOnLoadMethod();
    Orvane::Application::Controllers::UIStateMachine::RuntimeInitializeOnLoadMethod();
    ElementsManager::EnsureInitialized();
    GenerationManager::EnsureInitialized();
    LevelsManager::EnsureInitialized();
    std::size_t most = 0;
    const auto& datas = GenerationManager::GetLevels().datas;
    for (std::size_t i = 0; i < datas.size(); ++i) {
      std::vector<engine::GameObject*> all;
      const engine::GameObject& root = Orvane::Templates::Load("Prefabs/" + datas[i].level).root();
      std::vector<engine::Transform*> objects;
      std::size_t count = 0;
      std::vector<const engine::Transform*> stack{&root.transform()};
      while (!stack.empty()) {
        const engine::Transform* t = stack.back();
        stack.pop_back();
        ++count;
        for (const engine::Transform* child : t->children()) stack.push_back(child);
      }
      if (count > most) most = count, largest = static_cast<int>(i) + 1;
    }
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

// A world with its physics, as the app makes it. The level benchmarks share one for the whole
// run, as the game does: the pools (sound players, particles, the runner) keep their elements in
// it for the process.
struct Scene {
  engine::World world;
  engine::PhysicsWorld physics{world};
  Scene() { world.MakeActive(); }
};

Scene& TheScene() {
  static Scene scene;
  scene.world.MakeActive();
  return scene;
}

void BM_WholeResetOfTheLargestLevel(benchmark::State& state) {
  Content& content = TheContent();
  Scene& scene = TheScene();
  LevelsManager::SetCurrentLevelIndex(content.largest);
  Orvane::Events::RequestReset();
  scene.world.RunFrame(kFrame);
  const long before = allocations.load();
  for (auto _ : state) {
    Orvane::Events::RequestReset();   // the old level torn down, the new one built
    scene.world.RunFrame(kFrame);     // the old level's objects freed; the new colliders placed
  }
  Record(state, before);
  state.counters["track_m"] = GenerationManager::GetCurrentPath()->GetPath()->vertexPath().length();
  Orvane::Managers::PrefabsManager::ClearPrefabs<Orvane::Application::Entities::Element>();
}
BENCHMARK(BM_WholeResetOfTheLargestLevel)->Unit(benchmark::kMicrosecond);

// Baseline: the same four templates copied and freed, nothing placed, stitched or built.
void BM_BaselineInstantiateTheSameTemplates(benchmark::State& state) {
  Content& content = TheContent();
  Scene& scene = TheScene();
  const Orvane::Application::Settings::Levels::Data& data =
      GenerationManager::GetLevels().datas[static_cast<std::size_t>(content.largest - 1)];
  const engine::GameObject* templates[] = {
      &Orvane::Templates::Load("Prefabs/" + data.finish).root(), &Orvane::Templates::Load("Prefabs/" + data.start).root(),
      &Orvane::Templates::Load("Prefabs/" + data.level).root(),
      &Orvane::Templates::Load("Prefabs/" + std::string(GenerationManager::mainPathTemplate)).root()};
  const long before = allocations.load();
  for (auto _ : state) {
    engine::GameObject* made[4];
    for (int i = 0; i < 4; ++i) made[i] = &Orvane::Templates::Instantiate(*templates[i]);
    for (engine::GameObject* m : made) scene.world.Destroy(*m);
    scene.world.RunFrame(kFrame);
  }
  Record(state, before);
}
BENCHMARK(BM_BaselineInstantiateTheSameTemplates)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameEveryObstacleMoving(benchmark::State& state) {
  Content& content = TheContent();
  Scene& scene = TheScene();
  LevelsManager::SetCurrentLevelIndex(content.largest);
  Orvane::Events::RequestReset();
  for (int i = 0; i < 180; ++i) {  // every start delay over, every loop under way
    scene.world.RunFrame(kFrame);
    scene.physics.Step(kFrame);
  }
  const long before = allocations.load();
  for (auto _ : state) {
    scene.world.RunFrame(kFrame);
    scene.physics.Step(kFrame);
  }
  Record(state, before);
  Orvane::Managers::PrefabsManager::ClearPrefabs<Orvane::Application::Entities::Element>();
}
BENCHMARK(BM_LevelFrameEveryObstacleMoving);

void BM_BaselineEmptyFrame(benchmark::State& state) {
  Scene scene;
  const long before = allocations.load();
  for (auto _ : state) {
    scene.world.RunFrame(kFrame);
    scene.physics.Step(kFrame);
  }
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
  std::printf("\nwhole reset of the largest level (level %d): %.2f ms (goal <= 2 ms), %.2fx instantiating the same "
              "templates alone; %.0f allocations (the templates alone: %.0f)\n",
              TheContent().largest, summary.ns["BM_WholeResetOfTheLargestLevel"] / 1e6,
              ratio("BM_WholeResetOfTheLargestLevel", "BM_BaselineInstantiateTheSameTemplates"),
              summary.allocs["BM_WholeResetOfTheLargestLevel"], summary.allocs["BM_BaselineInstantiateTheSameTemplates"]);
  std::printf("a frame of that level, every obstacle moving: %.1f us (%.2fx an empty world's frame), %.2f allocations "
              "per frame (goal 0)\n",
              summary.ns["BM_LevelFrameEveryObstacleMoving"] / 1e3,
              ratio("BM_LevelFrameEveryObstacleMoving", "BM_BaselineEmptyFrame"),
              summary.allocs["BM_LevelFrameEveryObstacleMoving"]);
  benchmark::Shutdown();
  return 0;
}
