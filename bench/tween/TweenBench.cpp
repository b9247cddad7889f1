// Cost of the tween engine against baselines run in the same process:
//   - stepping 10,000 float tweens (ease OutQuad, written through a setter) against tweeny
//     stepping the same tweens, and against a plain ease loop over arrays (the floor);
//   - starting a sequence of three tweens (build it, its first step, and killing it again);
//   - heap allocations while doing so, counted by a replaced operator new.
// The last lines print the ratios and the goals.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

using namespace engine;

// Serves both as the argument of the step benchmarks and as the divisor in main that turns a whole
// step into a cost per tween, so the two cannot drift apart.
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Tweeny's step counts whole milliseconds when given an integer; a float argument would select the
// overload that takes a share of the total progress instead.
constexpr std::int32_t kFrameMs = 16;

// Long enough (1000 to 2000 s) that every tween is still playing when the measurement ends.
float DurationOf(int i) { return 1000.0f + static_cast<float>(i % 1000); }

// Call this after the timing loop, when state.iterations() holds the final count. The caller takes
// `before` once its setup is done, so building vectors, worlds and tweens is left out of the
// average.
void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_Step_PlainEaseLoop(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> progress(n, 0.0f), rate(n), from(n, 0.0f), delta(n, 1.0f), out(n, 0.0f);
  // Storing the reciprocal turns the division by the duration into a multiplication in the timed
  // loop.
  for (std::size_t i = 0; i < n; ++i) rate[i] = 1.0f / DurationOf(static_cast<int>(i));
  const long before = allocations.load();
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      // Progress is normalised to 0..1: for a duration of 1000 s the rate is 0.001, so one frame
      // adds about 0.0000167, and it takes 60,000 steps to reach the end.
      float p = progress[i] + kFrame * rate[i];
      p = p < 1.0f ? p : 1.0f;
      progress[i] = p;
      // Half way, at p = 0.5, this gives 1 - 0.5 * 0.5 = 0.75: fast at first, slow towards the
      // end.
      const float e = 1.0f - (1.0f - p) * (1.0f - p);  // OutQuad
      out[i] = from[i] + delta[i] * e;
    }
    // A compiler barrier, so that the stores of one pass are not merged with or dropped in favour
    // of those of the next.
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Step_Orvane(benchmark::State& state) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  // The To calls below name no ease, so the OutQuad given here is what keeps the curve equal to
  // the one in the plain loop and in the tweeny benchmark.
  TweenEngine engine(TweenSettings{n, 100, Ease::OutQuad});
  // Sized once and never resized afterwards: the setters refer to single elements, and a
  // reallocation would leave them pointing at freed memory.
  std::vector<float> values(n, 0.0f);
  for (std::uint32_t i = 0; i < n; ++i)
    engine.To(Setter<float>::Field(values[i]), 0.0f, 1.0f, DurationOf(static_cast<int>(i)));
  const long before = allocations.load();
  for (auto _ : state) {
    engine.Step(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  // Should equal the benchmark's argument. A lower number means tweens ended during the run and
  // the time per tween was averaged over too many.
  state.counters["alive"] = engine.liveTweenCount();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same tweens, each writing through a member-function setter instead of a field.
struct Alpha {
  float value = 0.0f;
  void Set(float v) { value = v; }
};

void BM_Step_OrvaneMemberSetter(benchmark::State& state) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  TweenEngine engine(TweenSettings{n, 100, Ease::OutQuad});
  // As with the plain floats, the elements must stay where they are while the setters are bound to
  // them.
  std::vector<Alpha> targets(n);
  for (std::uint32_t i = 0; i < n; ++i)
    engine.To(Setter<float>::Member<&Alpha::Set>(targets[i]), 0.0f, 1.0f, DurationOf(static_cast<int>(i)));
  const long before = allocations.load();
  for (auto _ : state) {
    engine.Step(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Step_Tweeny(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Seconds to milliseconds: 1,000,000 for the first tween and 1,999,000 for the longest, well
    // within 32 bits.
    const auto ms = static_cast<std::uint32_t>(DurationOf(static_cast<int>(i)) * 1000.0f);
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(ms).via(tweeny::easing::quadraticOut));
  }
  std::vector<float> values(n, 0.0f);
  const long before = allocations.load();
  for (auto _ : state) {
    // Tweeny returns the new value rather than calling a setter, so storing it here stands in for
    // the write the engine does itself.
    for (std::size_t i = 0; i < n; ++i) values[i] = tweens[i].step(kFrameMs);
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What an entity does for a button press: move, scale and turn one after another, as one
// sequence; measured from building it through its first step to killing it.
void BM_StartSequenceOfThree(benchmark::State& state) {
  World world;
  // The object belongs to the world, which is declared before the engine and therefore outlives
  // it.
  Transform& t = world.CreateObject("button").transform();
  TweenEngine engine;
  const long before = allocations.load();
  for (auto _ : state) {
    Sequence s = engine.CreateSequence();
    s.Append(Move(engine, t, {0, 1, 0}, 0.2f))
        .Append(Scale(engine, t, 1.1f, 0.2f))
        .Append(RotateBy(engine, t, {0, 0, 15}, 0.2f))
        .SetId("button.animation");
    // One frame is about 0.017 s of the first tween's 0.2 s, so the sequence is still on its first
    // move when it is killed.
    engine.Step(kFrame, kFrame);
    // Killing it within the iteration keeps sequences from piling up in the engine, which would
    // make each later step dearer than the one before.
    s.Kill();
  }
  CountAllocations(state, before);
}

// The same sequence on bare floats, without transform tweens and without an id; the gap to the
// benchmark above is the cost of those.
void BM_StartSequenceOfThreeFloats(benchmark::State& state) {
  TweenEngine engine;
  float a = 0.0f, b = 0.0f, c = 0.0f;
  const long before = allocations.load();
  for (auto _ : state) {
    Sequence s = engine.CreateSequence();
    s.Append(engine.To(Setter<float>::Field(a), 0.0f, 1.0f, 0.2f))
        .Append(engine.To(Setter<float>::Field(b), 0.0f, 1.0f, 0.2f))
        .Append(engine.To(Setter<float>::Field(c), 0.0f, 1.0f, 0.2f));
    engine.Step(kFrame, kFrame);
    s.Kill();
  }
  benchmark::DoNotOptimize(a);
  CountAllocations(state, before);
}

BENCHMARK(BM_Step_PlainEaseLoop)->Arg(kTweens)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Step_Orvane)->Arg(kTweens)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Step_OrvaneMemberSetter)->Arg(kTweens)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Step_Tweeny)->Arg(kTweens)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StartSequenceOfThree)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StartSequenceOfThreeFloats)->Unit(benchmark::kNanosecond);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  // The reporter holds the time of one iteration, which steps all the tweens: 50,000 ns would come
  // out as 5 ns per tween.
  auto perTween = [&](const char* name) { return r[name].ns / kTweens; };
  // A run narrowed by a filter lacks some of these results, and the ratios below would have
  // nothing to divide by. That is a normal way to run, so the exit code stays 0.
  if (r.count("BM_Step_Orvane") == 0 || r.count("BM_Step_Tweeny") == 0 || r.count("BM_Step_PlainEaseLoop") == 0 ||
      r.count("BM_StartSequenceOfThree") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double ours = perTween("BM_Step_Orvane");
  const double member = perTween("BM_Step_OrvaneMemberSetter");
  const double tweeny = perTween("BM_Step_Tweeny");
  const double plain = perTween("BM_Step_PlainEaseLoop");
  const double start = r["BM_StartSequenceOfThree"].ns / 1000.0;
  const double startFloats = r["BM_StartSequenceOfThreeFloats"].ns / 1000.0;
  // Sums the engine's four benchmarks and leaves the two baselines out, so one figure stands for
  // the goal of no allocations.
  const double allocs = r["BM_Step_Orvane"].allocs + r["BM_Step_OrvaneMemberSetter"].allocs +
                        r["BM_StartSequenceOfThree"].allocs + r["BM_StartSequenceOfThreeFloats"].allocs;
  std::printf("\n");
  std::printf(
      "step per active tween at %d: engine %.2f ns (member setter %.2f ns), tweeny %.2f ns, plain ease loop %.2f ns\n",
      kTweens, ours, member, tweeny, plain);
  // The two ratios read in opposite directions: here a larger number favours the engine, while in
  // the next line it means more overhead over the plain loop.
  std::printf("ratio tweeny / engine:            %.2fx  (goal >= 1.5x)\n", tweeny / ours);
  std::printf("ratio engine / plain ease loop:   %.2fx\n", ours / plain);
  std::printf("engine ns per active tween:       %.2f  (goal <= 8)\n", ours);
  std::printf("start a sequence of three tweens: %.3f us on a transform, %.3f us on floats  (goal < 0.5 us)\n", start,
              startFloats);
  std::printf("engine heap allocations per step or start in steady state: %.0f  (goal 0)\n", allocs);
  return 0;
}
