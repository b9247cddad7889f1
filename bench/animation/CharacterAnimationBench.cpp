// One frame of the runner's animation, as the game runs it: the animator (the runner's own
// controller, running and blending walk and run as the speed factor swings, with the fly factor
// moving), the soft-body step over the ten bones and the skinning matrices of the body; against
// sampling the run clip directly onto the reference skeleton (the baseline), with heap
// allocations per frame. The last lines print the figures, the ratio and the goals.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "engine/animation/AnimationBinding.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/GltfClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/JellyBoneController.h"

namespace {

using namespace engine;
using orvane::bench::allocations;

// Loads the runner's model, clips and controller once and times two ways of posing that one
// skeleton, so the benchmarks share its pose and components. The baseline pushes a single clip
// through an AnimationBinding, while the full frame runs the animator, then the soft-body step,
// then the matrix products. Both note the allocation count after their setup and turn the
// difference into a per-iteration counter, which main reads back from the reporter with the times.
struct Runner {
  GltfModel model = GltfModel::Load(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content/Models/Character/Runner.glb");
  std::vector<std::unique_ptr<AnimationClip>> clips =
      LoadGltfClips(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content/Models/Character/Runner.glb");
  AnimatorController controller;
  World world;
  GameObject* root = nullptr;
  SkinnedMeshRenderer* skin = nullptr;

  Runner() {
    std::ifstream in(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Animators/runner.yaml");
    std::ostringstream text;
    text << in.rdbuf();
    // Clip names are resolved through Clip() while parsing, so the clips must already be loaded.
    // The lookup hands out raw pointers that the clips vector keeps owning, and null for an
    // unknown name.
    controller = ParseAnimatorController(text.str(), "Animators/runner.yaml", "runner", [this](std::string_view n) { return Clip(n); });
    root = &model.Instantiate(world, {}, nullptr);
    skin = root->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  }
  const AnimationClip* Clip(std::string_view name) const {
    for (const auto& c : clips) {
      if (c->name() == name) return c.get();
    }
    return nullptr;
  }
};

// Built on the first call and kept until the program exits, so loading is paid once, outside the
// timed loops.
Runner& TheRunner() {
  static Runner runner;
  return runner;
}

// Call it after the timing loop, when the iteration count is final: 120 allocations over 60
// iterations give 2.
void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_SampleRunClipDirectly(benchmark::State& state) {
  Runner& r = TheRunner();
  const AnimationClip* run[] = {r.Clip("Runner.Run")};
  AnimationBinding binding;
  binding.Bind(r.root->transform(), run);
  float t = 0.0f;
  const long before = allocations.load();
  for (auto _ : state) {
    binding.Begin();
    // Index 0 is the clip's place in the bound array. The time keeps growing, so it is wrapped
    // into the clip before sampling, and weight 1 applies the clip unblended.
    binding.Add(0, run[0]->WrapTime(t), 1.0f);
    binding.Apply();
    t += 1.0f / 60.0f;
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_SampleRunClipDirectly)->Unit(benchmark::kMicrosecond);

void BM_CharacterFrame(benchmark::State& state) {
  Runner& r = TheRunner();
  auto& animator = r.root->AddComponent<Animator>();
  animator.SetController(&r.controller);
  auto& jelly = r.root->AddComponent<Orvane::Application::JellyBoneController>();
  jelly.animBonesRoot = ObjectRef(&r.root->transform().Find("Ref.Bones")->gameObject());
  jelly.physBonesRoot = ObjectRef(&r.root->transform().Find("Bones")->gameObject());
  jelly.GrabBones();
  jelly.OnReset();
  animator.SetBool("LevelStarted", true);
  const std::vector<Transform*>& bones = r.skin->bones();
  const std::vector<Matrix4x4>& bindposes = r.skin->sharedMesh()->bindposes();
  // A fixed array keeps the loop off the heap; the skeleton may have at most kMaxBones bones, as
  // one matrix is written for each.
  Matrix4x4 skinning[Mesh::kMaxBones];
  int frame = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    // The speed factor swings between 0.3 and 1.0 once in about 628 frames, and the fly factor
    // between -1 and 1 three times as fast.
    const float phase = static_cast<float>(frame) * 0.01f;
    animator.SetFloat("SpeedFactor", 0.65f + 0.35f * std::sin(phase));
    animator.SetFloat("FlyFactor", std::sin(phase * 3.0f));
    animator.Evaluate(1.0f / 60.0f);
    jelly.Step();
    // Runs last so the matrices include both the animated pose and the soft-body step. The bind
    // pose, on the right, acts first and takes a vertex into bone space.
    for (std::size_t b = 0; b < bones.size(); ++b) skinning[b] = bones[b]->localToWorldMatrix() * bindposes[b];
    benchmark::DoNotOptimize(skinning[0]);
    ++frame;
  }
  CountAllocations(state, before);
  state.counters["bones"] = static_cast<double>(bones.size());
}
BENCHMARK(BM_CharacterFrame)->Unit(benchmark::kMicrosecond);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  // A benchmark filter can leave either result out, and the ratio below needs both; that still
  // counts as success.
  if (r.count("BM_SampleRunClipDirectly") == 0 || r.count("BM_CharacterFrame") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double direct = r["BM_SampleRunClipDirectly"].ns, frame = r["BM_CharacterFrame"].ns;
  std::printf("\n");
  std::printf("animator + soft body + skinning matrices: %.2f us a frame  (goal <= 20 us)\n", frame / 1000.0);
  std::printf("sampling the run clip directly:           %.2f us a frame\n", direct / 1000.0);
  std::printf("ratio character frame / direct sampling:  %.1fx\n", frame / direct);
  // Sums both benchmarks and rounds to a whole number, so a total of 0.4 prints as 0. The goals
  // are only printed and do not change the exit code.
  std::printf("heap allocations per frame:               %.0f  (goal 0)\n", r["BM_CharacterFrame"].allocs + r["BM_SampleRunClipDirectly"].allocs);
  return 0;
}
