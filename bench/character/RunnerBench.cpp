// One simulation frame of the runner on the largest shipped level, in the whole game as the
// headless binary runs it (game logic, the physics step and its contacts, tweens, the scene
// drawn on the null device), against the physics step of the same scene alone, in the same run:
// p50 and p99 of each and their ratio. Then the heap allocations of a steady frame of play, of
// the frames of a ragdoll fall and of the player's hand-out by its pool at a reset (goal 0 each).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/LargestLevel.h"
#include "bridges/android/DesktopDevice.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Input.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/null/NullRenderDevice.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/entities/PoolsManager.h"
#include "framework/resources/Templates.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/settings/Levels.h"
#include "game/world/GenerationManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvane::bench::allocations;
using orvane::bench::LargestLevel;
using Orvane::Application::Managers::CharactersManager;
using Orvane::Application::Managers::GenerationManager;
using Orvane::Application::Managers::LevelsManager;

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
  engine::World world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::AudioDevice> audio;
  engine::NullRenderDevice device;
  std::unique_ptr<engine::SceneRenderer> renderer;

  Game() {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "orvane-bench-runner";
    std::filesystem::remove_all(data);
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
    renderer = std::make_unique<engine::SceneRenderer>(device);
    renderer->AttachTo(world);
  }
  void Frame(const engine::PointerEvent* touch = nullptr) {
    if (touch != nullptr) world.input().Push(*touch);
    world.RunFrame(kFrame);
  }
  bool InMenu() const {
    return Orvane::Directors::Director::IsApplicationStartedAndReset() &&
           Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName() == "Menu" &&
           Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack().empty();
  }
};

double Percentile(std::vector<double> samples, double p) {
  std::sort(samples.begin(), samples.end());
  const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
  return samples[at];
}

}  // namespace

int main() {
  Game game;
  for (int i = 0; i < 1200 && !game.InMenu(); ++i) game.Frame();
  for (int i = 0; i < 6 * 60; ++i) game.Frame();  // the first reset's advert placeholder closes
  const int level = LargestLevel();
  LevelsManager::SetCurrentLevelIndex(level);
  Orvane::Events::RequestReset();
  for (int i = 0; i < 120; ++i) game.Frame();

  // The run starts with a touch; the finger then stays down (control on), travelling nowhere.
  engine::PointerEvent down{engine::PointerEvent::Kind::Down, {540, 960}};
  game.Frame(&down);
  for (int i = 0; i < 60; ++i) game.Frame();
  Orvane::Application::Entities::Player* player = CharactersManager::player;

  constexpr int kFrames = 600;
  std::vector<double> frameUs;
  long steadyAllocations = 0;
  for (int i = 0; i < kFrames && player->IsRunState(); ++i) {
    const long before = allocations.load();
    const auto t0 = Clock::now();
    game.Frame();
    const auto t1 = Clock::now();
    steadyAllocations += allocations.load() - before;
    frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // Baseline: the physics step of the same scene alone.
  std::vector<double> physicsUs;
  for (int i = 0; i < kFrames; ++i) {
    const auto t0 = Clock::now();
    game.physics->Step(kFrame);
    const auto t1 = Clock::now();
    physicsUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }

  // A ragdoll fall: the pieces turned physical and two seconds of their fall (the level's end
  // that a loss also starts is the game flow's, measured apart below).
  long ragdollAllocations = 0;
  {
    const long before = allocations.load();
    player->SetRagdollState(true);
    for (int i = 0; i < 120; ++i) game.physics->Step(kFrame);
    ragdollAllocations = allocations.load() - before;
  }
  long lossAllocations = 0;
  {
    player->ResetRagdoll();
    const long before = allocations.load();
    player->Lose();
    for (int i = 0; i < 120; ++i) game.Frame();
    lossAllocations = allocations.load() - before;
  }
  // The player's hand-out at a reset: back to its pool, out again and reset (the listeners of
  // PlayerSpawned, which CharactersManager raises next, measured apart).
  long handOutAllocations = 0;
  long spawnedAllocations = 0;
  {
    player->Dispose();
    const long before = allocations.load();
    Orvane::Managers::PoolsManager::CreateElement<Orvane::Application::Entities::Player>(
        [](Orvane::Application::Entities::Player& p) { p.transform().SetPosition(engine::Vector3::Zero()); });
    handOutAllocations = allocations.load() - before;
    const long beforeEvent = allocations.load();
    Orvane::Application::Events::PlayerSpawned.Call();
    spawnedAllocations = allocations.load() - beforeEvent;
  }

  const double p50 = Percentile(frameUs, 0.5), p99 = Percentile(frameUs, 0.99);
  const double b50 = Percentile(physicsUs, 0.5), b99 = Percentile(physicsUs, 0.99);
  std::printf("level %d, %zu frames of play measured\n", level, frameUs.size());
  std::printf("frame of play:      p50 %8.1f us   p99 %8.1f us   (goal p50 <= 300, p99 <= 1000)\n", p50, p99);
  std::printf("physics step alone: p50 %8.1f us   p99 %8.1f us\n", b50, b99);
  std::printf("ratio frame / physics step: p50 %.2f   p99 %.2f\n", p50 / b50, p99 / b99);
  std::printf("allocations: %.2f per steady frame, %ld over a ragdoll fall (120 steps), %ld at the pool hand-out "
              "(goal 0 each)\n",
              frameUs.empty() ? 0.0 : static_cast<double>(steadyAllocations) / static_cast<double>(frameUs.size()),
              ragdollAllocations, handOutAllocations);
  std::printf("  for comparison: %ld over a loss with the level's end (120 frames), %ld in the PlayerSpawned listeners\n",
              lossAllocations, spawnedAllocations);
  return 0;
}
