// orvane-runner: the game's executable. It sets the paths and the seed, runs the load phases of
// every layer (the preloader screen they make starts the director) and hands the world to a host.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/LevelReport.h"
#include "app/Replay.h"
#include "app/StateDigest.h"
#include "bridges/android/DesktopDevice.h"
#include "bridges/publisher/PublisherBridge.h"
#include "bridges/services/LocalGameServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "framework/api/Api.h"
#include "framework/api/ExceptionReports.h"
#include "framework/kernel/Events.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/InputRecorder.h"
#include "engine/host/InputRecording.h"
#include "engine/host/Screenshots.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/uirender/UIRenderer.h"
#include "engine/uirender/WorldGraphicsRenderer.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/EventTrace.h"
#include "framework/resources/Build.h"
#include "framework/resources/SpritesManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/InitializationTable.h"
#include "game/bot/Bot.h"
#include "game/LoadEntryPoints.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/RequiredScreens.h"
#include "game/flow/screens/Preloader.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the system's D-Bus library, which SDL opens for a desktop window, keeps a
// buffer it never frees. It is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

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

// The preloader among the objects the scene assembly made (under the canvas), or null.
const Orvane::Application::Screens::Preloader* FindPreloader(const engine::World& world) {
  for (const engine::Transform* root : world.roots()) {
    if (const auto* found = root->gameObject().GetComponent<Orvane::Application::Screens::Preloader>()) return found;
    if (const auto* found = root->gameObject().GetComponentInChildren<Orvane::Application::Screens::Preloader>(true))
      return found;
  }
  return nullptr;
}

// Whether a window could be shown: an X or Wayland display, or a video driver named for SDL.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

// What happened during the run, printed as the last line on stdout.
struct RunSummary {
  std::int64_t frames = 0;
  std::optional<std::int64_t> loadedAtFrame;  ///< the frame the application was loaded, started and reset
  int levelsPlayed = 0;                       ///< levels that ended (succeeded or failed)
  int levelsSucceeded = 0;

  std::string ClosingLine() const {
    std::string line = "ran " + std::to_string(frames) + " frames; ";
    line += loadedAtFrame ? "loaded at frame " + std::to_string(*loadedAtFrame) : std::string("start-up did not finish");
    if (levelsPlayed > 0) {
      line += "; " + std::to_string(levelsPlayed) + (levelsPlayed == 1 ? " level" : " levels") + " played, " +
              std::to_string(levelsSucceeded) + " succeeded";
    }
    return line;
  }
};

// The content folder in use and how it was found, once SetPaths chose it (for error messages).
std::string contentInUse;

// The data directory and the content (--content-dir, else found from where the binary is).
void SetPaths(const app::Options& options) {
  engine::Paths::SetDataDirectory(options.dataDir.empty() ? engine::Paths::DefaultDataDirectory()
                                                          : std::filesystem::path(options.dataDir));
  if (!options.contentDir.empty()) {
    engine::Paths::SetContentDirectory(options.contentDir);
    if (!std::filesystem::is_directory(options.contentDir)) {
      throw std::runtime_error("The content directory " + options.contentDir + " (--content-dir) does not exist");
    }
    contentInUse = options.contentDir + ", from --content-dir";
    // Content named on the command line comes with the build's generated content, where known.
    const auto found = app::FindContent(app::RunningBinary());
    engine::Paths::SetGeneratedContentDirectory(found ? found->generated : std::filesystem::path());
    return;
  }
  const std::filesystem::path binary = app::RunningBinary();
  const auto found = app::FindContent(binary);
  if (!found) {
    throw std::runtime_error("No content found for " + binary.string() + ": looked in " +
                             app::DescribeContentSearch(binary) + " (see --content-dir)");
  }
  engine::Paths::SetContentDirectory(found->content);
  contentInUse = found->content.string() + ", " + found->origin;
  engine::Paths::SetGeneratedContentDirectory(found->generated);
}

int PrintVersion(const app::Options& options) {
  SetPaths(options);
  Orvane::Build::LoadData();
  const auto& info = Orvane::Build::info();
  if (!info) {
    std::printf("orvane-runner (no build record in %s)\n", engine::Paths::GeneratedContentDirectory().c_str());
    return 1;
  }
  std::printf("orvane-runner %s (commit %s, %s)\n", info->version.c_str(), info->commit.c_str(), info->branch.c_str());
  return 0;
}

int Run(const app::Options& options) {
  SetPaths(options);
  // A screenshot that could not be written would only fail after the whole run.
  if (!options.screenshot.empty()) engine::Screenshots::CheckTarget(options.screenshot);
  if (options.seed) engine::Random::Seed(*options.seed);
  // A replay runs the recording's input with its seed and start level, in a throw-away data
  // directory: the player's own progress is never read or written.
  std::optional<engine::InputRecording> replay;
  std::unique_ptr<app::ReplayDataDirectory> replayData;
  if (!options.replay.empty()) {
    replay = engine::InputRecording::Read(options.replay, app::BuildId());
    replayData = std::make_unique<app::ReplayDataDirectory>(replay->level);
    engine::Paths::SetDataDirectory(replayData->path());
    engine::Random::Seed(replay->seed);
  }
  const std::uint32_t seed = engine::Random::CurrentSeed();

  engine::World world;
  // The world's physics, with the content's layers and collision matrix. Nothing steps it on its
  // own: the game's UpdatesManager advances it once per frame. It goes before the world.
  engine::PhysicsWorld physics(world, engine::PhysicsSettings::LoadDefault());
  // Crash reports are armed before the game loads; reports queued by earlier runs go out once the
  // application has started, through the client the web API uses (when the settings name it).
  Orvane::Api::ExceptionReports::Install(&world, seed);
  engine::HttpClient http;
  http.Attach(world);
  Orvane::Api::Api::SetClient(&http);
  Orvane::Events::ApplicationStarted +=
      Orvane::Event<>::Subscriber::FromClosure([] { Orvane::Api::ExceptionReports::SendQueued(); });
  // Sound through the platform's device; headless runs need none. Closed before the world goes.
  const std::unique_ptr<engine::AudioDevice> audio =
      engine::AudioDevice::Open(options.headless ? engine::AudioBackend::Null() : engine::AudioBackend::OpenAL());
  audio->Attach(world);
  if (options.traceEvents) {
    tracedWorld = &world;
    Orvane::EventTrace::SetHook(&PrintTrace);
  }

  Orvane::InitializationTables::Add(Orvane::FrameworkInitializationTable());
  Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());

  engine::LoadPhases phases;
  Orvane::Bridges::DesktopDeviceOptions desktop;
  desktop.headless = options.headless;
  desktop.answers = options.answers;
  Orvane::Bridges::AddBridgeLoadEntryPoints(phases, desktop);
  Orvane::Bridges::PublisherOptions publisher;
  if (options.consent == "accept" || options.consent == "decline") publisher.consent = options.consent == "accept";
  // Runs nobody answers (headless, the bot, replays) are never held by the dialog unless asked.
  publisher.askConsent =
      (!options.headless && !options.autoplay && options.replay.empty()) || options.consent == "ask";
  publisher.advertSeconds = static_cast<float>(options.advertSeconds);
  Orvane::Bridges::PublisherBridge::AddLoadEntryPoints(phases, publisher);
  Orvane::Bridges::LocalGameServices::AddLoadEntryPoints(phases);
  Orvane::AddFrameworkLoadEntryPoints(phases, world);
  Orvane::Application::AddGameLoadEntryPoints(phases, world);
  phases.RunAll();
  // Every screen the flow changes to was made from the content.
  Orvane::Application::CheckRequiredScreens(world);
  // Below the pointer, before the first frame: it hears what the game will hear.
  engine::InputRecorder* recorder =
      options.record.empty() ? nullptr : &world.CreateObject("input recorder").AddComponent<engine::InputRecorder>();
  app::LevelReport levelReport(world, options.levels, options.heapReport);
  // The bot drags the pointer where a finger would, before each frame.
  std::unique_ptr<Orvane::Application::Bot::Bot> bot;
  if (options.autoplay) bot = std::make_unique<Orvane::Application::Bot::Bot>();
  auto playBot = [&bot](engine::World& w) {
    if (bot) bot->Step(w);
  };

  // The preloader screen started the initialisation when the scene assembly made it; its reports
  // and the screens shown are echoed to the console.
  const Orvane::Application::Screens::Preloader* preloader = FindPreloader(world);
  if (preloader == nullptr) {
    throw std::runtime_error("No Preloader screen was made at start-up: the content's presentations under " +
                             (engine::Paths::ContentDirectory() / "Prefabs").string() + " need one");
  }
  int reportsPrinted = 0;
  auto reportSteps = [preloader, &reportsPrinted](engine::World& w) {
    for (; reportsPrinted < preloader->GetReportCount(); ++reportsPrinted) {
      std::printf("frame %lld: initialising %s (%.0f%%)\n", static_cast<long long>(w.clock().frameCount),
                  preloader->GetReportedStep().c_str(), preloader->GetReportedProgress() * 100.0f);
    }
  };
  reportSteps(world);
  Orvane::BaseUIStateMachine::GetInstance().stateChanging +=
      Orvane::MulticastAction<std::string, std::string>::Callback::FromClosure(
          [&world](const std::string& screen, const std::string& popup) {
            std::printf("frame %lld: screen %s, popup %s\n", static_cast<long long>(world.clock().frameCount),
                        screen.c_str(), popup.c_str());
          });

  RunSummary summary;
  std::int32_t startLevel = 0;
  auto reportLoad = [&summary, &reportSteps, &startLevel](engine::World& w) {
    reportSteps(w);
    if (!summary.loadedAtFrame && Orvane::Directors::Director::IsApplicationStartedAndReset()) {
      summary.loadedAtFrame = w.clock().frameCount;
      startLevel = Orvane::Application::Managers::LevelsManager::GetCurrentLevelIndex();
      std::printf("frame %lld: application loaded, started and reset\n", static_cast<long long>(w.clock().frameCount));
    }
  };
  const engine::SafeAreaInsets insets{options.safeArea[0], options.safeArea[1], options.safeArea[2],
                                      options.safeArea[3]};
  std::int64_t frames = 0;
  // The canvases draw through their cameras or over the screen, under either host.
  engine::UIRenderer uiRenderer(world, engine::Paths::ContentDirectory());
  // Images draw their sprites' textures from the sprite registry.
  engine::UIRenderer::SetTextureLookup([](std::string_view name) -> const engine::Texture* {
    for (const engine::Sprite* sprite : Orvane::Managers::SpritesManager::GetSprites())
      if (sprite->texture == name) return &Orvane::Managers::SpritesManager::GetTexture(*sprite);
    return nullptr;
  });
  uiRenderer.Attach();
  // Sprites and labels placed in the level (gate colours) draw in the scene's camera passes.
  engine::WorldGraphicsRenderer worldGraphics(world, uiRenderer.defaultMaterial().shader(), uiRenderer.fonts());
  worldGraphics.Attach();
  if (options.headless) {
    engine::HeadlessHost::Options hostOptions;
    hostOptions.frames = app::FrameBudget(options);
    if (options.width > 0) {
      hostOptions.screenWidth = options.width;
      hostOptions.screenHeight = options.height;
    }
    if (replay) {
      hostOptions.frames = replay->frames;
      hostOptions.script = replay->events;
      for (const engine::ScriptedEvent& e : replay->events) {
        if (e.kind != engine::ScriptedEvent::Kind::Screen) continue;
        hostOptions.screenWidth = e.width;
        hostOptions.screenHeight = e.height;
        break;
      }
    }
    world.input().SetScreen(hostOptions.screenWidth, hostOptions.screenHeight, 160.0f);
    world.input().SetSafeArea(insets.Apply(hostOptions.screenWidth, hostOptions.screenHeight));
    // Headless frames run the whole renderer on the null device, which needs no GPU. A wanted
    // screenshot draws the world as the run leaves it once, off screen: drawing every frame
    // with a software rasteriser would make a screenshot of a long run take minutes.
    std::unique_ptr<engine::OffscreenGlContext> context;
    std::unique_ptr<engine::RenderDevice> screenshotDevice;
    if (!options.screenshot.empty()) {
      std::string why;
      context = engine::OffscreenGlContext::Create(&why);
      if (context == nullptr) {
        throw std::runtime_error("--screenshot needs an off-screen OpenGL 3.3 context, which cannot be made here: " + why);
      }
      screenshotDevice = std::make_unique<engine::GlRenderDevice>(engine::GlRenderDevice::Options{});
    }
    engine::NullRenderDevice nullDevice;
    engine::SceneRenderer renderer(nullDevice);
    renderer.AttachTo(world);
    engine::HeadlessHost host(std::move(hostOptions));
    host.beforeFrame = playBot;
    host.afterFrame = reportLoad;
    frames = host.Run(world);
    if (screenshotDevice != nullptr) {
      renderer.Detach();
      engine::SceneRenderer screenshotRenderer(*screenshotDevice);
      screenshotRenderer.Render(world);
      screenshotDevice->ReadPixels(nullptr).WritePng(options.screenshot);
      std::printf("screenshot written to %s\n", options.screenshot.c_str());
    }
  } else {
    engine::SdlHost::Options hostOptions;
    hostOptions.frames = app::FrameBudget(options);
    hostOptions.fullscreen = options.fullscreen;
    if (options.width > 0) {
      hostOptions.width = options.width;
      hostOptions.height = options.height;
    }
    hostOptions.safeArea = insets;
    hostOptions.screenshotAtEnd = options.screenshot;
    if (!engine::Paths::GeneratedContentDirectory().empty()) {
      hostOptions.icon = engine::Paths::GeneratedContentDirectory() / "Icons" / "window.png";
    }
    engine::SdlHost host(std::move(hostOptions));
    host.beforeFrame = playBot;
    host.afterFrame = reportLoad;
    frames = host.Run(world);
    if (!options.screenshot.empty()) std::printf("screenshot written to %s\n", options.screenshot.c_str());
  }
  summary.frames = frames;
  summary.levelsPlayed = levelReport.finishedLevels();
  summary.levelsSucceeded = levelReport.succeededLevels();
  std::printf("%s\n", summary.ClosingLine().c_str());
  int status = 0;
  if (options.levels > 0 && levelReport.finishedLevels() < options.levels) {
    std::fprintf(stderr, "orvane-runner: only %d of %d levels finished in %lld frames\n", levelReport.finishedLevels(),
                 options.levels, static_cast<long long>(frames));
    status = 1;
  }
  if (recorder != nullptr || replay) {
    const std::string state = app::StateDigest(app::CurrentGameState());
    if (recorder != nullptr) {
      engine::InputRecording recording = recorder->Finish();
      recording.build = app::BuildId();
      recording.seed = seed;
      recording.level = startLevel > 0 ? startLevel
                                       : Orvane::Application::Managers::LevelsManager::GetCurrentSavedLevelIndex();
      recording.state = state;
      recording.Write(options.record);
      std::printf("recording written to %s\n", options.record.c_str());
    }
    std::printf("state %s\n", state.c_str());
    if (replay && !replay->state.empty() && state != replay->state) {
      std::fprintf(stderr, "orvane-runner: %s: the replay ended in state %s, the recording in state %s\n",
                   options.replay.c_str(), state.c_str(), replay->state.c_str());
      status = 1;
    }
  }
  Orvane::EventTrace::SetHook(nullptr);
  tracedWorld = nullptr;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Progress lines reach a pipe (a bot, a test, tee) as they are printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
    if (options.version) return PrintVersion(options);
    if (!options.headless && !HasDisplay()) {
      // A window nobody can see would run until killed.
      if (options.windowed || options.fullscreen) {
        throw std::runtime_error(std::string("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); ") +
                                 (options.windowed ? "--windowed" : "--fullscreen") + " needs one, or run with --headless");
      }
      std::printf("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless.\n");
      options.headless = true;
    }
    return Run(options);
  } catch (const engine::RecordingError& e) {
    // A recording that cannot be replayed is bad input, like a bad option.
    std::fprintf(stderr, "orvane-runner: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Which content the run read, since a content error may name only a file inside it.
    const std::string content = contentInUse.empty() ? "" : " (content: " + contentInUse + ")";
    std::fprintf(stderr, "orvane-runner: %s%s\n", e.what(), content.c_str());
    Orvane::Api::Api::SetClient(nullptr);
    if (Orvane::Api::ExceptionReports::IsInstalled()) Orvane::Api::ExceptionReports::Write(e.what());
    return 1;
  }
}
