// The water plane's per-frame rebuild (CameraGroundPlane) for a camera that follows a runner:
//   - the rebuild: eight view-volume corners to world space, four edge-plane meetings, the slab
//     into the object's space and into its mesh;
//   - the baseline: only handing eight vertices to the mesh, which any rebuild must do;
//   - heap allocations per rebuild.
// The camera moves along a winding line and turns with it, as the rig does. The last lines print
// the figures, the ratio and the goal.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/presentation/entities/CameraGroundPlane.h"

namespace {

using engine::Vector3;
using orvane::bench::allocations;

struct Scene {
  engine::World world;
  engine::Camera* camera = nullptr;
  Orvane::Application::CameraGroundPlane* plane = nullptr;
  Scene() {
    world.input().SetScreen(1080, 1920, 160);
    engine::GameObject& rig = world.CreateObject("rig");
    engine::GameObject& c = world.CreateObject("camera");
    c.transform().SetParent(&rig.transform(), false);
    c.transform().SetLocalPosition({0, 6, -8.5f});
    c.transform().SetLocalRotation(engine::Quaternion::Euler(27, 0, 0));
    camera = &c.AddComponent<engine::Camera>();
    camera->SetFarClipPlane(300);
    engine::GameObject& w = world.CreateObject("water");
    auto& filter = w.AddComponent<engine::MeshFilter>();
    plane = &w.AddComponent<Orvane::Application::CameraGroundPlane>();
    plane->targetMF = engine::ComponentRef<engine::MeshFilter>(&filter);
    plane->yLevel = -0.6f;
  }
  void Step(int frame) {
    const float t = static_cast<float>(frame % 6000) * 0.1f;
    engine::Transform& rig = *camera->transform().parent();
    rig.SetPosition({std::sin(t * 0.05f) * 12.0f, 0.0f, t});
    rig.SetRotation(engine::Quaternion::Euler(0, std::cos(t * 0.05f) * 30.0f, 0));
  }
};

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_GroundPlaneRebuild(benchmark::State& state) {
  Scene scene;
  int frame = 0;
  scene.Step(frame);
  scene.plane->Rebuild(*scene.camera);  // the first rebuild sets the triangles once
  const long before = allocations.load();
  for (auto _ : state) {
    scene.Step(++frame);
    scene.plane->Rebuild(*scene.camera);
    benchmark::DoNotOptimize(scene.plane->vertices());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_GroundPlaneRebuild);

void BM_MeshVerticesOnly(benchmark::State& state) {
  Scene scene;
  engine::Mesh mesh;
  std::array<Vector3, 8> v{};
  mesh.SetVertices(std::span<const Vector3>(v));
  int frame = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    scene.Step(++frame);
    v[0].x = static_cast<float>(frame);
    mesh.SetVertices(std::span<const Vector3>(v));
    benchmark::DoNotOptimize(mesh.bounds());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_MeshVerticesOnly);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.results;
  if (r.count("BM_GroundPlaneRebuild") == 0 || r.count("BM_MeshVerticesOnly") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double rebuild = r["BM_GroundPlaneRebuild"].ns, base = r["BM_MeshVerticesOnly"].ns;
  std::printf("\nground plane rebuild (with the camera's move): %.3f us  (goal with the rig's step <= 5 us)\n", rebuild / 1000.0);
  std::printf("handing eight vertices to the mesh only:       %.3f us\n", base / 1000.0);
  std::printf("ratio rebuild / vertices only:                 %.1fx\n", rebuild / base);
  std::printf("heap allocations per rebuild:                  %.0f  (goal 0)\n", r["BM_GroundPlaneRebuild"].allocs);
  return 0;
}
