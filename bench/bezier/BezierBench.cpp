// Closest-distance queries on a track of about 2,000 vertices, as a runner makes them every frame:
//   - from the previous answer (a PathCursor), against a full scan of every edge (the baseline);
//   - heap allocations per query;
//   - sampling the track into its vertex path, for scale.
// The query points walk along the track 0.1 units a frame (6 units/s at 60 frames/s) and wander
// up to 3 units sideways. The last lines print the figures, the ratio and the goals.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "engine/bezier/BezierPath.h"
#include "engine/bezier/VertexPath.h"

namespace {

using namespace engine;
using orvane::bench::allocations;

// A long winding track with hills: anchors every 15 units, swinging up to 12 units sideways.
BezierPath Track() {
  std::vector<Vector3> anchors;
  for (int i = 0; i < 25; ++i) {
    const float a = static_cast<float>(i);
    anchors.push_back({std::sin(a * 0.9f) * 12.0f, std::sin(a * 0.4f) * 3.0f, a * 15.0f});
  }
  return BezierPath(anchors, false);
}

const VertexPath& TrackVertices() {
  static const VertexPath path(Track());
  return path;
}

const std::vector<Vector3>& QueryPoints() {
  static const std::vector<Vector3> points = [] {
    const VertexPath& v = TrackVertices();
    std::vector<Vector3> p;
    for (float d = 0.0f; d < v.length(); d += 0.1f) {
      const Vector3 side = Vector3::Cross(v.GetNormalAtDistance(d), v.GetDirectionAtDistance(d));
      p.push_back(v.GetPointAtDistance(d) + side * (std::sin(d * 0.05f) * 3.0f));
    }
    return p;
  }();
  return points;
}

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_ClosestFullScan(benchmark::State& state) {
  const VertexPath& v = TrackVertices();
  const std::vector<Vector3>& points = QueryPoints();
  std::size_t i = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(v.GetClosestDistanceAlongPath(points[i]));
    i = i + 1 == points.size() ? 0 : i + 1;
  }
  CountAllocations(state, before);
  state.counters["vertices"] = v.NumPoints();
}
BENCHMARK(BM_ClosestFullScan)->Unit(benchmark::kNanosecond);

void BM_ClosestFromPrevious(benchmark::State& state) {
  const VertexPath& v = TrackVertices();
  const std::vector<Vector3>& points = QueryPoints();
  PathCursor cursor;
  std::size_t i = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(v.GetClosestDistanceAlongPath(points[i], cursor));
    if (++i == points.size()) {
      i = 0;
      cursor.Reset();  // back to the start: a respawn
    }
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_ClosestFromPrevious)->Unit(benchmark::kNanosecond);

void BM_SampleTrack(benchmark::State& state) {
  const BezierPath track = Track();
  for (auto _ : state) {
    const VertexPath v(track);
    benchmark::DoNotOptimize(v.length());
  }
}
BENCHMARK(BM_SampleTrack)->Unit(benchmark::kMicrosecond);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  if (r.count("BM_ClosestFullScan") == 0 || r.count("BM_ClosestFromPrevious") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double full = r["BM_ClosestFullScan"].ns, cursor = r["BM_ClosestFromPrevious"].ns;
  std::printf("\n");
  std::printf("track: %d vertices, %.0f units\n", TrackVertices().NumPoints(), TrackVertices().length());
  std::printf("closest distance from the previous answer: %.3f us  (goal <= 0.2 us)\n", cursor / 1000.0);
  std::printf("closest distance by a full scan:           %.3f us\n", full / 1000.0);
  std::printf("ratio full scan / from previous:           %.1fx  (goal >= 20x)\n", full / cursor);
  std::printf("heap allocations per query:                %.0f  (goal 0)\n",
              r["BM_ClosestFromPrevious"].allocs + r["BM_ClosestFullScan"].allocs);
  if (r.count("BM_SampleTrack")) std::printf("sampling the track:                        %.1f us\n", r["BM_SampleTrack"].ns / 1000.0);
  return 0;
}
