// The presentation's per-frame costs in the whole game, headless, on the largest shipped level
// (the level whose level block holds the most objects):
//   - the renderer's CPU cost for a frame of play: water, sky, fog, the runner, the track and
//     its items, and the full game UI, culled, sorted and batched into the frame and submitted
//     to the null device (which counts the draws as the renderer issues them); against the
//     same for the menu frame of the same level, in the same run;
//   - the same through the OpenGL device (off screen), when a context can be made: the time the
//     renderer and the driver take to accept the frame. With a software rasteriser (Mesa's
//     llvmpipe) the driver waits for earlier frames to be rasterised, so this measures the
//     rasteriser more than the renderer, and its allocations include the driver's own (llvmpipe
//     compiles each new pipeline state with LLVM when it is first drawn);
//   - the rig's follow step (CameraMain, with the real player running) together with the water
//     plane's rebuild (CameraGroundPlane), and the rebuild alone as its baseline; heap
//     allocations of the measured work.
// Each iteration first runs one game frame untimed (the world moves as in play), then times
// only the measured work. The null-device figures are medians of five runs, as a busy
// machine's pauses land in one run's mean. The last lines print the figures, the goals and
// the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/LargestLevel.h"
#include "bench/common/SummaryReporter.h"
#include "bridges/android/DesktopDevice.h"
#include "bridges/publisher/PlaceholderAdverts.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "engine/render/null/NullRenderDevice.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/CameraManager.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/entities/CameraGroundPlane.h"
#include "game/presentation/entities/CameraMain.h"
#include "game/settings/Levels.h"
#include "game/world/GenerationManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvane::bench::allocations;
using orvane::bench::LargestLevel;
using Orvane::Application::CameraGroundPlane;
using Orvane::Application::Entities::CameraMain;
using Orvane::Application::Managers::CharactersManager;
using Orvane::Application::Managers::GenerationManager;
using Orvane::Application::Managers::LevelsManager;

constexpr float kFrame = 1.0f / 60.0f;

// The game as the headless binary runs it, but drawn only when a benchmark asks.
struct Game {
  engine::World world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::AudioDevice> audio;
  engine::NullRenderDevice nullDevice;
  std::unique_ptr<engine::SceneRenderer> nullRenderer;
  std::unique_ptr<engine::OffscreenGlContext> glContext;
  std::unique_ptr<engine::GlRenderDevice> glDevice;
  std::unique_ptr<engine::SceneRenderer> glRenderer;
  std::string noGl;
  int level = 0;

  explicit Game(const std::filesystem::path& data) {
    engine::Paths::SetDataDirectory(data);
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    physics = std::make_unique<engine::PhysicsWorld>(world, engine::PhysicsSettings::LoadDefault());
    audio = engine::AudioDevice::Open(engine::AudioBackend::Null());
    audio->Attach(world);
    world.input().SetScreen(1080, 1920, 160.0f);
    Orvane::InitializationTables::Add(Orvane::FrameworkInitializationTable());
    Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());
    engine::LoadPhases phases;
    Orvane::Bridges::AddBridgeLoadEntryPoints(phases);
    Orvane::AddFrameworkLoadEntryPoints(phases, world);
    Orvane::Application::AddGameLoadEntryPoints(phases, world);
    phases.RunAll();
    nullRenderer = std::make_unique<engine::SceneRenderer>(nullDevice);
    glContext = engine::OffscreenGlContext::Create(&noGl);
    if (glContext != nullptr) {
      glDevice = std::make_unique<engine::GlRenderDevice>(engine::GlRenderDevice::Options{});
      glRenderer = std::make_unique<engine::SceneRenderer>(*glDevice);
    }
  }

  void Frame(const engine::PointerEvent* touch = nullptr) {
    if (touch != nullptr) world.input().Push(*touch);
    world.RunFrame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static bool InMenu() {
    return Orvane::Directors::Director::IsApplicationStartedAndReset() &&
           Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName() == "Menu" &&
           Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack().empty();
  }
  static bool Playing() {
    return Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName() == "Game" &&
           CharactersManager::player != nullptr && CharactersManager::player->IsRunState();
  }
  // The menu of the largest level, with no advert placeholder over it.
  void ToMenu() {
    LevelsManager::SetCurrentLevelIndex(level);
    Orvane::Events::RequestReset();
    Frames(2);
    if (Orvane::Bridges::PlaceholderAdverts::IsFullScreenShown(world)) Orvane::Bridges::PlaceholderAdverts::CloseFullScreen(world);
    Frames(120);
  }
  // Play under way on the largest level: the run starts with a touch and the finger stays down.
  void ToPlay() {
    ToMenu();
    const engine::PointerEvent down{engine::PointerEvent::Kind::Down, {540, 960}};
    Frame(&down);
    Frames(90);
  }
};

Game* game = nullptr;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void RecordFrameFigures(benchmark::State& state, const engine::SceneRenderer& renderer, long allocated) {
  const engine::RenderStats& s = renderer.stats();
  state.counters["draws"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["passes"] = s.passes;
  state.counters["triangles"] = s.triangles;
  state.counters["uploads"] = s.uploads;
  state.counters["allocs_per_iter"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

// One frame drawn by `renderer` per iteration, after an untimed game frame.
void RenderFrames(benchmark::State& state, bool play, bool gl) {
  engine::SceneRenderer* renderer = gl ? game->glRenderer.get() : game->nullRenderer.get();
  if (renderer == nullptr) {
    state.SkipWithError(("no OpenGL context: " + game->noGl).c_str());
    return;
  }
  if (play) {
    game->ToPlay();
  } else {
    game->ToMenu();
  }
  // Uploads, shader variants and storage: a second of the phase drawn before measuring, so that
  // what appears early in play (the first pick-up's particles) is ready, as in a steady frame.
  for (int i = 0; i < 60; ++i) {
    game->Frame();
    renderer->Render(game->world);
  }
  long allocated = 0;
  for (auto _ : state) {
    if (play && !Game::Playing()) game->ToPlay();  // the runner finished or fell: run again
    game->Frame();
    const long before = allocations.load();
    const auto t0 = Clock::now();
    renderer->Render(game->world);
    state.SetIterationTime(Seconds(t0));
    allocated += allocations.load() - before;
  }
  RecordFrameFigures(state, *renderer, allocated);
}

BENCHMARK_CAPTURE(RenderFrames, menu, false, false)->Name("Null/MenuFrame")->UseManualTime()->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, play, true, false)->Name("Null/PlayFrame")->UseManualTime()->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glMenu, false, true)->Name("GL/MenuFrame")->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glPlay, true, true)->Name("GL/PlayFrame")->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// The rig's follow step and the water plane's rebuild, once per iteration after a game frame
// of play (which has run both once already, as every frame does).
void RigStep(benchmark::State& state, bool follow) {
  game->ToPlay();
  auto* rig = dynamic_cast<CameraMain*>(Orvane::Managers::CameraManager::GetCamera());
  CameraGroundPlane* plane = nullptr;
  if (engine::GameObject* water = game->world.Find("Water")) plane = water->GetComponentInChildren<CameraGroundPlane>();
  if (rig == nullptr || rig->GetCamera() == nullptr || plane == nullptr) {
    state.SkipWithError("the follow camera or the water plane is missing from the scene");
    return;
  }
  const engine::Camera& view = *rig->GetCamera();
  long allocated = 0;
  for (auto _ : state) {
    if (!Game::Playing()) game->ToPlay();
    game->Frame();
    const long before = allocations.load();
    const auto t0 = Clock::now();
    if (follow) rig->FollowPlayer();
    plane->Rebuild(view);
    state.SetIterationTime(Seconds(t0));
    allocated += allocations.load() - before;
  }
  state.counters["allocs_per_iter"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(RigStep, followAndPlane, true)->Name("Rig/FollowAndGroundPlane")->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RigStep, planeOnly, false)->Name("Rig/GroundPlaneOnly")->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

using orvane::bench::SummaryReporter;

double Counter(const SummaryReporter::Result& r, const char* name) {
  const auto c = r.counters.find(name);
  return c != r.counters.end() ? c->second : 0.0;
}

void PrintFrames(std::map<std::string, SummaryReporter::Result>& r, const char* kind, const std::string& menuName,
                 const std::string& playName) {
  if (r.count(menuName) == 0 || r.count(playName) == 0 || r[playName].ns <= 0 || r[menuName].ns <= 0) return;
  const SummaryReporter::Result& menu = r[menuName];
  const SummaryReporter::Result& play = r[playName];
  std::printf("%s device, frame of play:  %8.1f us  %3.0f draws  %4.0f instances  %2.0f passes  %.1f allocations  (goal <= 1000 us, < 100 draws)\n",
              kind, play.ns / 1000.0, Counter(play, "draws"), Counter(play, "instances"), Counter(play, "passes"), play.allocs);
  std::printf("%s device, menu frame:     %8.1f us  %3.0f draws  %4.0f instances  %2.0f passes  %.1f allocations\n", kind,
              menu.ns / 1000.0, Counter(menu, "draws"), Counter(menu, "instances"), Counter(menu, "passes"), menu.allocs);
  std::printf("%s device, ratio play / menu: time %.2fx, draws %.2fx\n", kind, play.ns / menu.ns,
              Counter(play, "draws") / std::max(1.0, Counter(menu, "draws")));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("orvane-bench-presentation-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  int exitCode = 0;
  {
    Game g(data);
    game = &g;
    for (int i = 0; i < 1200 && !Game::InMenu(); ++i) g.Frame();
    if (!Game::InMenu()) {
      std::fprintf(stderr, "bench_presentation_frame: the game did not reach the menu (content %s)\n", ORVANE_SOURCE_DIR "/content");
      exitCode = 1;
    } else {
      g.level = LargestLevel();
      SummaryReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      auto& r = reporter.results;
      std::printf("\nlargest level: %d (%zu levels)\n", g.level, GenerationManager::GetLevels().datas.size());
      PrintFrames(r, "null", "Null/MenuFrame", "Null/PlayFrame");
      if (g.glDevice != nullptr) {
        std::printf("OpenGL: %s\n", g.glDevice->description().c_str());
        PrintFrames(r, "GL  ", "GL/MenuFrame", "GL/PlayFrame");
      }
      if (r.count("Rig/FollowAndGroundPlane") != 0 && r.count("Rig/GroundPlaneOnly") != 0) {
        const auto& both = r["Rig/FollowAndGroundPlane"];
        const auto& plane = r["Rig/GroundPlaneOnly"];
        std::printf("rig follow step + ground plane rebuild: %.3f us  %.2f allocations  (goal <= 5 us, 0 allocations)\n",
                    both.ns / 1000.0, both.allocs);
        std::printf("ground plane rebuild alone:             %.3f us  %.2f allocations\n", plane.ns / 1000.0, plane.allocs);
        if (plane.ns > 0) std::printf("ratio follow + rebuild / rebuild alone: %.2fx\n", both.ns / plane.ns);
      }
    }
    game = nullptr;
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(data);
  return exitCode;
}
