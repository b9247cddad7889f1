// Switching the global machine between two states whose enter and exit lists hold 16 methods each
// (bound by name, as the game binds them), and forwarding the Update event to a state with 16
// bound update methods — against a plain loop over function pointers with their context doing the
// same calls (the floor), in the same run. The last lines give ns per switch, the ratio to the
// floor, and the heap allocations per switch, counted by this binary's replaced operator new.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "bench/common/AllocationCounter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

constexpr int kMethods = 16;

// One bound method bumps its own counter: a little work the compiler cannot drop.
class Listener {
 public:
  void GlobalStateAEnter() { ++hits; }
  void GlobalStateAExit() { ++hits; }
  void GlobalStateBEnter() { ++hits; }
  void GlobalStateBExit() { ++hits; }
  void GlobalStateAUpdate() { ++hits; }
  ORVANE_STATE_METHODS(Listener, void,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateAEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateAExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateBEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateBExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateAUpdate))
  std::int64_t hits = 0;
};

class Phases : public Orvane::BaseGlobalStateMachine {
 public:
  class A : public Orvane::GlobalState {};
  class B : public Orvane::GlobalState {};
  ORVANE_STATE_CLASSES(Phases, BaseGlobalStateMachine, A, B)
  explicit Phases(Orvane::StateMachineKey key) : BaseGlobalStateMachine(key) {}
};

std::array<Listener, kMethods> listeners;
std::unique_ptr<Phases> phases;

void SetUpMachine() {
  if (phases) return;
  phases = Orvane::CreateStateMachine<Phases>();
  for (Listener& listener : listeners) Orvane::Attributes::SubscribeToGlobalStateAttribute::Subscribe(&listener);
  phases->Init<Phases::A>();
}

// The floor: the same calls from a hand-written list of function pointers with their context.
struct Call {
  void (*function)(void*);
  void* context;
};
void Hit(void* listener) { ++static_cast<Listener*>(listener)->hits; }
std::vector<Call> FloorCalls(int n) {
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) calls.push_back({&Hit, &listeners[static_cast<std::size_t>(i % kMethods)]});
  return calls;
}

// A switch runs the old state's 16 exits and the new one's 16 enters.
void BM_SwitchFloor(benchmark::State& state) {
  const std::vector<Call> calls = FloorCalls(2 * kMethods);
  benchmark::DoNotOptimize(calls.data());
  for (auto _ : state)
    for (const Call& c : calls) c.function(c.context);
}

void BM_SwitchByName(benchmark::State& state) {
  SetUpMachine();
  for (auto _ : state) {
    phases->SwitchToState("B");
    phases->SwitchToState("A");
  }
  state.SetItemsProcessed(2 * state.iterations());
}

void BM_SwitchByType(benchmark::State& state) {
  SetUpMachine();
  for (auto _ : state) {
    phases->ChangeState<Phases::B>();
    phases->ChangeState<Phases::A>();
  }
  state.SetItemsProcessed(2 * state.iterations());
}

void BM_UpdateFloor(benchmark::State& state) {
  const std::vector<Call> calls = FloorCalls(kMethods);
  benchmark::DoNotOptimize(calls.data());
  for (auto _ : state)
    for (const Call& c : calls) c.function(c.context);
}

void BM_UpdateForwarding(benchmark::State& state) {
  SetUpMachine();
  for (auto _ : state) Orvane::Events::Update.Call();
}

double AllocationsPerSwitch() {
  SetUpMachine();
  constexpr int kSwitches = 1000;
  const std::size_t before = allocations;
  for (int i = 0; i < kSwitches / 2; ++i) {
    phases->ChangeState<Phases::B>();
    phases->SwitchToState("A");
  }
  return static_cast<double>(allocations - before) / kSwitches;
}

double AllocationsPerUpdate() {
  SetUpMachine();
  constexpr int kUpdates = 1000;
  const std::size_t before = allocations;
  for (int i = 0; i < kUpdates; ++i) Orvane::Events::Update.Call();
  return static_cast<double>(allocations - before) / kUpdates;
}

// Keeps the fastest repetition of every benchmark (ns per iteration): on a shared machine the
// minimum is the figure least disturbed by other work.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (fastest || single) nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> nanoseconds;
};

void Register(const char* name, void (*function)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, function)
      ->Repetitions(10)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true)
      ->MinTime(0.05);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register("Switch/floor (32 calls)", &BM_SwitchFloor);
  Register("Switch/by name, pair", &BM_SwitchByName);
  Register("Switch/by type, pair", &BM_SwitchByType);
  Register("Update/floor (16 calls)", &BM_UpdateFloor);
  Register("Update/event to state", &BM_UpdateForwarding);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto time = [&](const char* name) {
    const auto found = reporter.nanoseconds.find(name);
    return found != reporter.nanoseconds.end() ? found->second : 0.0;
  };
  const double floorSwitch = time("Switch/floor (32 calls)");
  const double byName = time("Switch/by name, pair") / 2;
  const double byType = time("Switch/by type, pair") / 2;
  const double floorUpdate = time("Update/floor (16 calls)");
  const double update = time("Update/event to state");
  const auto ratio = [](double ours, double base) { return base > 0 ? ours / base : 0.0; };
  std::printf("\nns per switch (16 exits + 16 enters), by name:  %8.2f   %.2fx the floor (%.2f ns)\n", byName,
              ratio(byName, floorSwitch), floorSwitch);
  std::printf("ns per switch (16 exits + 16 enters), by type:  %8.2f   %.2fx the floor\n", byType,
              ratio(byType, floorSwitch));
  std::printf("ns per Update forwarded to 16 update methods:   %8.2f   %.2fx the floor (%.2f ns)\n", update,
              ratio(update, floorUpdate), floorUpdate);
  const double perSwitch = AllocationsPerSwitch();
  const double perUpdate = AllocationsPerUpdate();
  std::printf("heap allocations per switch: %.3f (goal 0), per Update: %.3f (goal 0)\n", perSwitch, perUpdate);
  return perSwitch == 0.0 && perUpdate == 0.0 ? 0 : 1;
}
