// Cost of the HTTP client on a frame, against a baseline run in the same process:
//   - a frame of a world with the client attached and nothing in flight (the baseline);
//   - the same frame with 10 requests in flight, held by a loopback server that never answers
//     during the measurement;
//   - heap allocations per frame while no answer arrives (counted over every thread: the worker
//     waits in libcurl's poll meanwhile).
// The last lines print the difference and the goals.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

using orvane::bench::allocations;

nettest::Reply Ok(const std::string&) { return {200, "ok"}; }

void Frames(benchmark::State& state, int inFlight) {
  nettest::LoopbackServer server(&Ok);
  server.Hold();
  engine::World world;
  engine::HttpClient::Options options;
  options.maxInFlight = 16;
  options.totalTimeoutMilliseconds = 600000;
  engine::HttpClient client(options);
  client.Attach(world);
  std::vector<engine::Task<engine::HttpResponse>> tasks;
  for (int i = 0; i < inFlight; ++i) tasks.push_back(client.Get(server.Url("/held" + std::to_string(i))));
  // Until every request is on the wire and the worker waits.
  for (int i = 0; i < 500 && server.targets().size() < static_cast<std::size_t>(inFlight); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);
  const long before = allocations.load();
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["still_pending"] = static_cast<double>(client.pending());
  server.Release();
}

void BM_Frame_NothingInFlight(benchmark::State& state) { Frames(state, 0); }
void BM_Frame_TenInFlight(benchmark::State& state) { Frames(state, 10); }

BENCHMARK(BM_Frame_NothingInFlight);
BENCHMARK(BM_Frame_TenInFlight);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.results;
  if (r.count("BM_Frame_NothingInFlight") == 0 || r.count("BM_Frame_TenInFlight") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double base = r["BM_Frame_NothingInFlight"].ns;
  const double ten = r["BM_Frame_TenInFlight"].ns;
  std::printf("\nframe with the client attached: %.3f us with nothing in flight, %.3f us with 10 in flight\n",
              base / 1000.0, ten / 1000.0);
  std::printf("ratio 10 in flight / none:        %.2fx\n", ten / base);
  std::printf("extra cost of 10 in flight:       %.3f us  (goal <= 20 us)\n", (ten - base) / 1000.0);
  std::printf("heap allocations per frame without an answer: %.3f with none, %.3f with 10  (goal 0)\n",
              r["BM_Frame_NothingInFlight"].allocs, r["BM_Frame_TenInFlight"].allocs);
  return 0;
}
