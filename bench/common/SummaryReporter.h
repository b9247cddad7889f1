#pragma once
// orvane::bench::SummaryReporter — the console reporter of a bench that prints ratios last: it reports as
// usual and keeps, per benchmark function, the time per iteration in nanoseconds (the median
// when repeated), one counter, the allocations per iteration by default, and every counter by
// name.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double ns = 0.0;      ///< real time per iteration, nanoseconds
    double allocs = 0.0;  ///< the kept counter's value, 0 when the benchmark has none
    std::map<std::string, double> counters;  ///< every counter of the run, by name
  };

  /// `counter`: the name of the counter to keep in `Result::allocs`.
  explicit SummaryReporter(std::string counter = "allocs_per_iter") : counter_(std::move(counter)) {}

  /// By benchmark function name.
  std::map<std::string, Result> results;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      Result& r = results[run.run_name.function_name];
      r.ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto a = run.counters.find(counter_);
      r.allocs = a != run.counters.end() ? a->second.value : 0.0;
      r.counters.clear();
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::string counter_;
};

}  // namespace orvane::bench
