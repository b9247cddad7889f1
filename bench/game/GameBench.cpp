// The whole game headless on the null renderer, from a fresh data folder, as the binary runs it:
//   - wall time from the process's start to ApplicationLoaded (frames unthrottled),
//   - a simulation frame during play (p50, p99), with the finger down as a player's,
//   - a reset (PreReset, Reset, PostReset; p50, p99, and the processor time it took, so that a
//     slow reset on a busy machine shows whether the time was ours),
//   - heap allocations per steady frame of play,
//   - peak resident memory.
// The baseline, run in the same process: a frame of the engine's empty world. The last lines
// give every time as a ratio against it.
//
// With ORVANE_BENCH_TRACE_ALLOCATIONS set in the environment, every allocation made during the
// measured frames of play prints its size and backtrace on stderr (symbolise the "(+0x...)"
// offsets with addr2line -f -C -e bench_game).

#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bridges/android/DesktopDevice.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Input.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/null/NullRenderDevice.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvane::bench::allocations;

constexpr float kFrame = 1.0f / 60.0f;

// Seconds since the process started: the kernel's start time (in clock ticks since boot) against
// the boot clock now. Ticks are usually 10 ms, so this is that coarse.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }  // field 22 is starttime
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

// Processor time (user and system) the process has used so far, in seconds: start-up's cost
// apart from the time it waited for a busy machine.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double loadedAtSeconds = -1.0;
double loadedProcessorSeconds = -1.0;
void OnApplicationLoaded() {
  loadedAtSeconds = SecondsSinceProcessStart();
  loadedProcessorSeconds = ProcessorSeconds();
}

struct Game {
  engine::World world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::AudioDevice> audio;
  engine::NullRenderDevice device;
  std::unique_ptr<engine::SceneRenderer> renderer;

  explicit Game(const std::filesystem::path& data) {
    engine::Paths::SetDataDirectory(data);
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    physics = std::make_unique<engine::PhysicsWorld>(world, engine::PhysicsSettings::LoadDefault());
    audio = engine::AudioDevice::Open(engine::AudioBackend::Null());
    audio->Attach(world);
    world.input().SetScreen(1080, 1920, 160.0f);
    Orvane::Events::ApplicationLoaded += Orvane::Bind<&OnApplicationLoaded>();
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
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
  return samples[at];
}

// Processor time of the calling thread in microseconds: a reset's own work, apart from the time
// a busy machine took the processor away (wall time minus this).
double ThreadProcessorMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

template <typename Work>
double Microseconds(Work&& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The allocation hook of ORVANE_BENCH_TRACE_ALLOCATIONS: the size, then the stack, on stderr
// (backtrace_symbols_fd writes without allocating).
void PrintAllocation(std::size_t size) {
  void* frames[32];
  const int depth = backtrace(frames, 32);
  std::fprintf(stderr, "allocation of %zu bytes during a frame of play:\n", size);
  backtrace_symbols_fd(frames, depth, 2);
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main() {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("orvane-bench-game-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);

  int framesToMenu = 0;
  double menuAtSeconds = -1.0;
  {
    Game game(data);
    for (; framesToMenu < 1200 && !game.InMenu(); ++framesToMenu) game.Frame();
    menuAtSeconds = SecondsSinceProcessStart();
    if (!game.InMenu() || loadedAtSeconds < 0) {
      std::fprintf(stderr, "bench_game: the game did not reach the menu in %d frames (content %s)\n", framesToMenu,
                   ORVANE_SOURCE_DIR "/content");
      return 1;
    }
    for (int i = 0; i < 6 * 60; ++i) game.Frame();  // the first reset's advert placeholder closes

    // Play: the run starts with a touch and the finger stays down, as a player's.
    engine::PointerEvent down{engine::PointerEvent::Kind::Down, {540, 960}};
    game.Frame(&down);
    for (int i = 0; i < 60; ++i) game.Frame();
    Orvane::Application::Entities::Player* player = Orvane::Application::Managers::CharactersManager::player;
    std::vector<double> frameUs;
    frameUs.reserve(600);
    long playAllocations = 0;
    const bool trace = std::getenv("ORVANE_BENCH_TRACE_ALLOCATIONS") != nullptr;
    if (trace) {
      void* warm[1];
      backtrace(warm, 1);  // loads the unwinder before the hook needs it
      orvane::bench::allocationHook = &PrintAllocation;
    }
    for (int i = 0; i < 600 && player != nullptr && player->IsRunState(); ++i) {
      const long before = allocations.load();
      frameUs.push_back(Microseconds([&] { game.Frame(); }));
      playAllocations += allocations.load() - before;
    }
    orvane::bench::allocationHook = nullptr;

    // Resets, each followed by a few frames so the next starts from a running scene.
    // The frame after a reset is timed apart: the physics makes the new level's collision shapes
    // (the road's triangle tree) in its first step.
    std::vector<double> resetUs, resetProcessorUs, afterResetUs;
    for (int i = 0; i < 40; ++i) {
      const double processorBefore = ThreadProcessorMicroseconds();
      resetUs.push_back(Microseconds([] { Orvane::Events::RequestReset(); }));
      resetProcessorUs.push_back(ThreadProcessorMicroseconds() - processorBefore);
      afterResetUs.push_back(Microseconds([&] { game.Frame(); }));
      for (int f = 1; f < 10; ++f) game.Frame();
    }

    // The baseline: a frame of the engine's empty world.
    engine::World empty;
    std::vector<double> emptyUs;
    long emptyAllocations = 0;
    for (int i = 0; i < 2000; ++i) {
      const long before = allocations.load();
      emptyUs.push_back(Microseconds([&] { empty.RunFrame(kFrame); }));
      emptyAllocations += allocations.load() - before;
    }

    const double startupMs = loadedAtSeconds * 1000.0;
    const double p50 = Percentile(frameUs, 0.5), p99 = Percentile(frameUs, 0.99);
    const double r50 = Percentile(resetUs, 0.5), r99 = Percentile(resetUs, 0.99);
    const double e50 = Percentile(emptyUs, 0.5), e99 = Percentile(emptyUs, 0.99);
    const double perFrame = frameUs.empty() ? 0.0 : static_cast<double>(playAllocations) / static_cast<double>(frameUs.size());
    const double peak = PeakResidentMiB();
    std::printf("start-up: ApplicationLoaded %.0f ms after the process started (10 ms ticks; %.0f ms of processor time), "
                "the menu after %d frames, %.0f ms\n",
                startupMs, loadedProcessorSeconds * 1000.0, framesToMenu, menuAtSeconds * 1000.0);
    std::printf("frame of play (%zu frames): p50 %.1f us   p99 %.1f us\n", frameUs.size(), p50, p99);
    std::printf("reset (%zu resets):         p50 %.1f us   p99 %.1f us   (processor time p50 %.1f us   p99 %.1f us)\n",
                resetUs.size(), r50, r99, Percentile(resetProcessorUs, 0.5), Percentile(resetProcessorUs, 0.99));
    std::printf("the frame after a reset:    p50 %.1f us   p99 %.1f us\n", Percentile(afterResetUs, 0.5),
                Percentile(afterResetUs, 0.99));
    std::printf("empty world frame:          p50 %.2f us   p99 %.2f us   %.2f allocations a frame\n", e50, e99,
                static_cast<double>(emptyAllocations) / static_cast<double>(emptyUs.size()));
    std::printf("\n");
    std::printf("start-up to ApplicationLoaded: %8.0f ms  = %10.0fx the empty world frame  (goal <= 200 ms)\n", startupMs,
                startupMs * 1000.0 / e50);
    std::printf("frame of play p50 / p99:       %8.1f us  = %10.1fx / %.1fx the empty world frame\n", p50, p50 / e50, p99 / e99);
    std::printf("reset p50 / p99:               %8.1f us  = %10.1fx / %.1fx the empty world frame  (goal <= 2000 us)\n", r50,
                r50 / e50, r99 / e99);
    std::printf("allocations per steady frame:  %8.2f     (goal 0)\n", perFrame);
    std::printf("peak resident memory:          %8.1f MiB (goal <= 120 MiB)\n", peak);
  }
  std::filesystem::remove_all(data);
  return 0;
}
