// Cost of the audio update with 40 sources playing at once, against a baseline run in the same
// process, and heap allocations per play:
//   - BM_Baseline_Move40: moving 40 objects and reading their world positions, the least any
//     per-frame sync of 40 spatial sources has to do;
//   - BM_Update40_Null / BM_Update40_OpenAL: the same moves plus AudioDevice::Update on the null
//     back end and on OpenAL Soft (its wave writer, so it runs without a sound card; the
//     mixing itself happens on OpenAL's own thread and is not part of the update);
//   - BM_Play_Null / BM_Play_OpenAL: Play, one Update and Stop of a source among 40 playing,
//     with the heap allocations per play.
// Allocations are counted at malloc (so OpenAL Soft's own count too) in a build without
// AddressSanitizer, and at operator new (the engine's only) in a sanitised build. The last lines
// print the ratios and the goals.

#include <benchmark/benchmark.h>

#include "bench/common/SummaryReporter.h"
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
std::atomic<long> allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kCounting = "operator new (sanitised build: the engine's allocations only)";
// The replacements pair malloc with free on purpose; GCC's check cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#else
constexpr const char* kCounting = "malloc (every allocation of the process, OpenAL Soft's included)";
// glibc's allocator under its internal names; these definitions take the place of malloc for
// the whole process, libopenal included.
extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void free(void* p) noexcept { __libc_free(p); }
void* calloc(std::size_t n, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace {

using namespace engine;

constexpr int kSources = 40;
constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path MixFile() {
  return std::filesystem::temp_directory_path() / ("orvane-audio-bench-" + std::to_string(::getpid()) + ".wav");
}

// 40 looping sources, half of them 3-D and moving, on a mixer with a low-pass on the music.
struct Scene {
  explicit Scene(const AudioBackend* backend) {
    if (backend != nullptr) {
      device = AudioDevice::Open(*backend);
      device->Prepare(clip);
    }
    mixer.ExposeParameter("lowpass", music, MixerParameter::LowpassCutoff);
    mixer.SetFloat("lowpass", 800.0f);
    world.CreateObject("camera").AddComponent<AudioListener>();
    for (int i = 0; i < kSources; ++i) {
      GameObject& o = world.CreateObject("source");
      objects.push_back(&o.transform());
      auto& s = o.AddComponent<AudioSource>();
      s.SetClip(&clip);
      s.SetLoop(true);
      s.SetOutputAudioMixerGroup(i % 4 == 0 ? &music : &sound);
      if (i % 2 == 0) s.SetSpatialBlend(1.0f);
      sources.push_back(&s);
      if (device) s.Play();
    }
    if (device) device->Update(kFrame);
  }
  ~Scene() {
    device.reset();
    std::error_code ignored;
    std::filesystem::remove(MixFile(), ignored);
  }
  void Move() {
    t += kFrame;
    for (int i = 0; i < kSources; ++i) {
      const float a = t + static_cast<float>(i);
      objects[static_cast<std::size_t>(i)]->SetPosition({std::sin(a) * 10.0f, 0.0f, 5.0f + std::cos(a) * 10.0f});
    }
  }

  World world;
  AudioClip clip{"tone", [] {
                   PcmData pcm;
                   pcm.channels = 1;
                   pcm.sampleRate = 44100;
                   pcm.samples.resize(44100);
                   for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                     pcm.samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.06 * static_cast<double>(i)));
                   return pcm;
                 }()};
  AudioMixer mixer{"Main"};
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  AudioMixerGroup& sound = mixer.AddGroup("Sound", mixer.master());
  std::unique_ptr<AudioDevice> device;
  std::vector<Transform*> objects;
  std::vector<AudioSource*> sources;
  float t = 0.0f;
};

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_Baseline_Move40(benchmark::State& state) {
  Scene scene(nullptr);
  for (auto _ : state) {
    scene.Move();
    Vector3 sum;
    for (Transform* t : scene.objects) sum += t->position();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Baseline_Move40);

void Update40(benchmark::State& state, const AudioBackend& backend) {
  Scene scene(&backend);
  for (int i = 0; i < 10; ++i) scene.device->Update(kFrame);  // settle
  const long before = allocations.load();
  for (auto _ : state) {
    scene.Move();
    scene.device->Update(kFrame);
  }
  CountAllocations(state, before);
  state.counters["voices"] = scene.device->stats().voicesInUse;
}
void BM_Update40_Null(benchmark::State& state) { Update40(state, AudioBackend::Null()); }
void BM_Update40_OpenAL(benchmark::State& state) { Update40(state, AudioBackend::WaveFile(MixFile())); }
BENCHMARK(BM_Update40_Null);
BENCHMARK(BM_Update40_OpenAL);

void Play(benchmark::State& state, const AudioBackend& backend) {
  Scene scene(&backend);
  AudioSource& extra = scene.world.CreateObject("extra").AddComponent<AudioSource>();
  extra.SetClip(&scene.clip);
  for (int i = 0; i < 10; ++i) {  // the first plays fill OpenAL Soft's property free lists
    extra.Play();
    scene.device->Update(kFrame);
    extra.Stop();
  }
  const long before = allocations.load();
  for (auto _ : state) {
    extra.Play();
    scene.device->Update(kFrame);
    extra.Stop();
  }
  CountAllocations(state, before);
}
void BM_Play_Null(benchmark::State& state) { Play(state, AudioBackend::Null()); }
void BM_Play_OpenAL(benchmark::State& state) { Play(state, AudioBackend::WaveFile(MixFile())); }
BENCHMARK(BM_Play_Null);
BENCHMARK(BM_Play_OpenAL);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  for (const char* name : {"BM_Baseline_Move40", "BM_Update40_Null", "BM_Update40_OpenAL", "BM_Play_Null", "BM_Play_OpenAL"})
    if (r.count(name) == 0) {
      std::printf("(run every benchmark for the summary)\n");
      return 0;
    }
  const double base = r["BM_Baseline_Move40"].ns;
  const double nullUpdate = r["BM_Update40_Null"].ns;
  const double alUpdate = r["BM_Update40_OpenAL"].ns;
  std::printf("\nallocations counted at %s\n", kCounting);
  std::printf("audio update, 40 sources: null %.2f us, OpenAL %.2f us per frame (a 60 Hz frame is 16,667 us)\n",
              (nullUpdate - base) / 1000.0, (alUpdate - base) / 1000.0);
  std::printf("ratio (move + update) / move alone: null %.2fx, OpenAL %.2fx\n", nullUpdate / base, alUpdate / base);
  std::printf("play + update + stop: null %.2f us, OpenAL %.2f us\n", r["BM_Play_Null"].ns / 1000.0,
              r["BM_Play_OpenAL"].ns / 1000.0);
  std::printf("heap allocations per frame: null %.2f, OpenAL %.2f; per play: null %.2f, OpenAL %.2f  (goal 0)\n",
              r["BM_Update40_Null"].allocs, r["BM_Update40_OpenAL"].allocs, r["BM_Play_Null"].allocs,
              r["BM_Play_OpenAL"].allocs);
  return 0;
}
