// orvane-runner: the game's executable. It sets the paths and the seed, runs the load phases of
// every layer, starts the director and hands the world to a host.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/EventTrace.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"

namespace {

engine::World* tracedWorld = nullptr;

void PrintTrace(std::string_view eventName, std::string_view payload) {
  const long long frame = tracedWorld != nullptr ? static_cast<long long>(tracedWorld->clock().frameCount) : 0;
  if (payload.empty()) {
    std::fprintf(stderr, "frame %lld %.*s\n", frame, static_cast<int>(eventName.size()), eventName.data());
  } else {
    std::fprintf(stderr, "frame %lld %.*s %.*s\n", frame, static_cast<int>(eventName.size()), eventName.data(),
                 static_cast<int>(payload.size()), payload.data());
  }
}

std::filesystem::path DefaultContentDirectory() {
  // Next to the working directory first (an installed game), else the source tree's.
  if (std::filesystem::is_directory("content")) return "content";
#ifdef ORVANE_SOURCE_CONTENT_DIR
  return ORVANE_SOURCE_CONTENT_DIR;
#else
  return "content";
#endif
}

int Run(const app::Options& options) {
  engine::Paths::SetDataDirectory(options.dataDir.empty() ? engine::Paths::DefaultDataDirectory()
                                                          : std::filesystem::path(options.dataDir));
  engine::Paths::SetContentDirectory(options.contentDir.empty() ? DefaultContentDirectory()
                                                                : std::filesystem::path(options.contentDir));
#ifdef ORVANE_GENERATED_CONTENT_DIR
  engine::Paths::SetGeneratedContentDirectory(ORVANE_GENERATED_CONTENT_DIR);
#endif
  if (!std::filesystem::is_directory(engine::Paths::ContentDirectory())) {
    throw std::runtime_error("The content directory " + engine::Paths::ContentDirectory().string() +
                             " does not exist (see --content-dir)");
  }
  if (options.seed) engine::Random::Seed(*options.seed);

  engine::World world;
  if (options.traceEvents) {
    tracedWorld = &world;
    Orvane::EventTrace::SetHook(&PrintTrace);
  }

  Orvane::InitializationTables::Add(Orvane::FrameworkInitializationTable());
  Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());

  engine::LoadPhases phases;
  Orvane::AddFrameworkLoadEntryPoints(phases, world);
  Orvane::Application::AddGameLoadEntryPoints(phases, world);
  phases.RunAll();

  // The preloader screen starts the initialisation once it exists; until then the app does.
  bool reportedLoaded = false;
  Orvane::Directors::Director::Initialize([&world](float progress, const std::string& name) {
    std::printf("frame %lld: initialising %s (%.0f%%)\n", static_cast<long long>(world.clock().frameCount),
                name.c_str(), progress * 100.0f);
  });

  if (!options.headless) {
    std::printf("This build has no windowed host yet: running headless.\n");
  }
  engine::HeadlessHost::Options hostOptions;
  hostOptions.frames = options.frames > 0 ? options.frames : 600;
  engine::HeadlessHost host(std::move(hostOptions));
  host.afterFrame = [&reportedLoaded](engine::World& w) {
    if (!reportedLoaded && Orvane::Directors::Director::IsApplicationStartedAndReset()) {
      reportedLoaded = true;
      std::printf("frame %lld: application loaded, started and reset\n", static_cast<long long>(w.clock().frameCount));
    }
  };
  const std::int64_t frames = host.Run(world);
  std::printf("ran %lld frames; loaded=%s started=%s reset=%s\n", static_cast<long long>(frames),
              Orvane::Directors::Director::IsApplicationLoaded() ? "yes" : "no",
              Orvane::Directors::Director::IsApplicationStarted() ? "yes" : "no",
              Orvane::Directors::Director::IsApplicationReset() ? "yes" : "no");
  Orvane::EventTrace::SetHook(nullptr);
  tracedWorld = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-runner: %s\n%s", e.what(), app::UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-runner: %s\n", e.what());
    return 1;
  }
}
