#pragma once
// The whole game in-process and headless, as the binary runs it: the content, the world's
// physics, every layer's load entry points and both initialisation tables, the null audio
// device (or the back end a test names). Frames are fixed 1/60 s, as the headless host runs
// them; touches are scripted pointer events in screen pixels. Each test runs in its own
// process, so the managers start clean.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bridges/android/DesktopDevice.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/core/Input.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"
#include "tests/framework/resources/TempDataDir.h"

namespace runnertest {

class RunnerGame : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  TempDataDir data;
  engine::World world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::AudioDevice> audio;
  struct Scripted {
    std::int64_t frame;
    engine::PointerEvent event;
  };
  std::vector<Scripted> script;
  std::int64_t frame = 0;  // frames run so far

  void StartUp(const engine::AudioBackend& sound = engine::AudioBackend::Null()) {
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    physics = std::make_unique<engine::PhysicsWorld>(world, engine::PhysicsSettings::LoadDefault());
    audio = engine::AudioDevice::Open(sound);
    audio->Attach(world);
    world.input().SetScreen(kWidth, kHeight, 160.0f);
    Orvane::InitializationTables::Add(Orvane::FrameworkInitializationTable());
    Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());
    engine::LoadPhases phases;
    Orvane::Bridges::AddBridgeLoadEntryPoints(phases);
    Orvane::AddFrameworkLoadEntryPoints(phases, world);
    Orvane::Application::AddGameLoadEntryPoints(phases, world);
    phases.RunAll();
  }

  /// Runs `frames` frames of 1/60 s, each after the pointer events scripted for it.
  void Run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
      ++frame;
      for (const Scripted& s : script)
        if (s.frame == frame) world.input().Push(s.event);
      world.RunFrame(1.0f / 60.0f);
    }
  }
  /// Runs frames until `done` holds (at most `limit`); false when it never did.
  template <class F>
  bool RunUntil(F&& done, std::int64_t limit) {
    for (std::int64_t i = 0; i < limit; ++i) {
      if (done()) return true;
      Run(1);
    }
    return done();
  }

  /// A pointer event `after` frames from now.
  void Touch(engine::PointerEvent::Kind kind, float x, float y, std::int64_t after = 1) {
    engine::PointerEvent e;
    e.kind = kind;
    e.position = {x, y};
    script.push_back({frame + after, e});
  }
};

}  // namespace runnertest
