// Raising an event with 0, 1, 8 and 64 subscribers: our Event<> against a plain loop over
// function pointers with their context (the floor), std::vector<std::function>, Boost.Signals2 and sigc++, all in
// the same run. The last lines give our time relative to each baseline and the heap allocations
// per raise, counted by the replaced global operator new of this binary.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <boost/signals2.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sigc++/sigc++.h>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/Event.h"
#include "bench/common/AllocationCounter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

constexpr std::size_t kMaxSubscribers = 64;
constexpr int kSizes[] = {0, 1, 8, 64};

// Each subscriber bumps its own counter: a little work the compiler cannot drop, with no
// dependency chain between subscribers.
struct Counter {
  std::int64_t count = 0;
  void Hit() { ++count; }
};
std::array<Counter, kMaxSubscribers> counters;

// The floor: what a hand-written callback list does, a function pointer with its context.
void HitCounter(void* counter) { static_cast<Counter*>(counter)->Hit(); }

// One raisable multicast of `n` subscribers per implementation.
struct Floor {
  static constexpr const char* name = "function pointer";
  struct Callback {
    void (*function)(void*);
    void* context;
  };
  explicit Floor(int n) {
    for (int i = 0; i < n; ++i) callbacks.push_back({&HitCounter, &counters[static_cast<std::size_t>(i)]});
  }
  void Raise() {
    for (const Callback& c : callbacks) c.function(c.context);
  }
  std::vector<Callback> callbacks;
};

struct StdFunction {
  static constexpr const char* name = "std::function";
  explicit StdFunction(int n) {
    for (int i = 0; i < n; ++i) functions.emplace_back([c = &counters[static_cast<std::size_t>(i)]] { c->Hit(); });
  }
  void Raise() {
    for (const std::function<void()>& f : functions) f();
  }
  std::vector<std::function<void()>> functions;
};

struct Signals2 {
  static constexpr const char* name = "Boost.Signals2";
  explicit Signals2(int n) {
    for (int i = 0; i < n; ++i) signal.connect([c = &counters[static_cast<std::size_t>(i)]] { c->Hit(); });
  }
  void Raise() { signal(); }
  boost::signals2::signal<void()> signal;
};

struct Sigc {
  static constexpr const char* name = "sigc++";
  explicit Sigc(int n) {
    for (int i = 0; i < n; ++i) signal.connect(sigc::mem_fun(counters[static_cast<std::size_t>(i)], &Counter::Hit));
  }
  void Raise() { signal.emit(); }
  sigc::signal<void()> signal;
};

struct Ours {
  static constexpr const char* name = "Orvane::Event";
  explicit Ours(int n) {
    for (int i = 0; i < n; ++i) event += Orvane::Bind<&Counter::Hit>(&counters[static_cast<std::size_t>(i)]);
  }
  void Raise() { event.Call(); }
  Orvane::Event<> event{"Bench"};
};

template <class Impl>
void BM_Raise(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // On the heap and escaped, like the process-lifetime events of the application: the compiler
  // may not assume that a subscriber leaves the multicast object alone.
  const auto impl = std::make_unique<Impl>(n);
  benchmark::DoNotOptimize(impl.get());
  impl->Raise();  // first raise outside the timing (lazy set-up in some libraries)
  for (auto _ : state) impl->Raise();
  if (n > 0)
    state.counters["per_subscriber"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Impl>
double AllocationsPerRaise(int n) {
  const auto impl = std::make_unique<Impl>(n);
  benchmark::DoNotOptimize(impl.get());
  impl->Raise();
  constexpr int kRaises = 1000;
  const std::size_t before = allocations;
  for (int i = 0; i < kRaises; ++i) impl->Raise();
  return static_cast<double>(allocations - before) / kRaises;
}

std::string Key(const std::string& impl, int n) { return impl + "/" + std::to_string(n); }

// Keeps the fastest repetition of every benchmark (ns per raise) while printing the usual table:
// on a shared machine the minimum is the figure least disturbed by other work.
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

template <class Impl>
void Register(int n) {
  benchmark::RegisterBenchmark(("Raise/" + Key(Impl::name, n)).c_str(), &BM_Raise<Impl>)
      ->Arg(n)
      ->Repetitions(15)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true)
      ->MinTime(0.05);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Side by side: every implementation at one size before the next size.
  for (const int n : kSizes) {
    Register<Floor>(n);
    Register<StdFunction>(n);
    Register<Signals2>(n);
    Register<Sigc>(n);
    Register<Ours>(n);
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto time = [&](const char* impl, int n) -> double {
    const auto found = reporter.nanoseconds.find("Raise/" + Key(impl, n));
    return found != reporter.nanoseconds.end() ? found->second : 0.0;
  };
  std::printf("\nsubscribers:                        ");
  for (const int n : kSizes) std::printf("%10d", n);
  std::printf("\nns per raise, %-22s", Ours::name);
  for (const int n : kSizes) std::printf("%10.2f", time(Ours::name, n));
  std::printf("\nns per subscriber call, %-12s", Ours::name);
  for (const int n : kSizes) std::printf("%10.2f", n > 0 ? time(Ours::name, n) / n : 0.0);
  const std::pair<const char*, const char*> goals[] = {{Floor::name, "goal <= 1.30"},
                                                       {StdFunction::name, ""},
                                                       {Signals2::name, "goal <= 0.143 (7x faster)"},
                                                       {Sigc::name, "goal < 1.00"}};
  for (const auto& [baseline, goal] : goals) {
    std::printf("\nratio ours / %-22s", baseline);
    for (const int n : kSizes) {
      const double base = time(baseline, n);
      std::printf("%10.3f", base > 0 ? time(Ours::name, n) / base : 0.0);
    }
    std::printf("   %s", goal);
  }
  const std::pair<const char*, double (*)(int)> allocators[] = {
      {Ours::name, &AllocationsPerRaise<Ours>},   {Floor::name, &AllocationsPerRaise<Floor>},
      {StdFunction::name, &AllocationsPerRaise<StdFunction>}, {Signals2::name, &AllocationsPerRaise<Signals2>},
      {Sigc::name, &AllocationsPerRaise<Sigc>}};
  for (const auto& [impl, measure] : allocators) {
    std::printf("\nallocations per raise, %-13s", impl);
    for (const int n : kSizes) std::printf("%10.2f", measure(n));
  }
  std::int64_t total = 0;
  for (const Counter& c : counters) total += c.count;
  std::printf("\n(subscriber calls made: %lld)\n", static_cast<long long>(total));
  return 0;
}
