// Renderer cost per frame for a level-sized scene: 300 meshes with 50 materials, particles, a
// trail and a full UI (40 images, 12 lines of text) drawn by a UI camera stacked on the main
// camera. Each configuration is measured against the same scene drawn one draw per object
// (instancing off), in the same run. Counters give draw calls and instances per frame.
//
//   Null/...   the renderer's own CPU work: culling, sorting, batching, building the frame
//   GL/...     plus submitting it to OpenGL (Mesa llvmpipe, off screen); no wait for the GPU
//   GL/.../finish  plus waiting for the frame to be rasterised (llvmpipe's CPU time)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "engine/render/null/NullRenderDevice.h"

namespace {

using namespace engine;

// A menu-sized UI: a sliced panel, icons, buttons, a progress bar and lines of text.
class Hud final : public QuadSource {
 public:
  // The atlas is held by reference and must outlive the Hud. Scene declares font before hud, so
  // hud is destroyed first. Images and text share the "UI" shader but have a Material each.
  Hud(const ShaderLibrary& shaders, const FontAtlas& font)
      : font_(font), image_(shaders.Get("UI")), text_(shaders.Get("UI")), panel_(64, 64), icons_(128, 128) {}

  void BuildQuads(const QuadTarget& target, QuadBatch& b) override {
    const float w = target.pixelRect.width, h = target.pixelRect.height;
    const Color32 white{255, 255, 255, 255};
    // A nine-sliced panel: nine quads.
    for (int i = 0; i < 9; ++i) {
      // Column is i % 3 and row is i / 3. For a 540 by 960 target, i = 5 gives column 2 and row 1:
      // x = 20 + 2 * 166.7 = 353.3 and y = 740 + 66 = 806. The texture cell follows the same
      // column and row in steps of a quarter.
      const float x = 20.0f + static_cast<float>(i % 3) * (w - 40.0f) / 3.0f, y = h - 220.0f + static_cast<float>(i / 3) * 66.0f;
      b.AddRect(image_, &panel_, {x, y, (w - 40.0f) / 3.0f, 66}, {0.25f * static_cast<float>(i % 3), 0.25f * static_cast<float>(i / 3), 0.25f, 0.25f}, white);
    }
    for (int i = 0; i < 24; ++i) {
      // Eight icons to a row, with later rows lower on the screen. i = 10 is column 2, row 1, so x
      // = 160 and y = h - 150, and its texture cell starts at 0.25 * (10 % 4) = 0.5.
      const float x = 40.0f + static_cast<float>(i % 8) * 60.0f, y = h - 120.0f - static_cast<float>(i / 8) * 30.0f;
      b.AddRect(image_, &icons_, {x, y, 48, 24}, {0.25f * static_cast<float>(i % 4), 0, 0.25f, 0.25f}, white);
    }
    // The texture width is cut to 0.6 along with the quad, so the image is cropped instead of
    // squeezed. At w = 540 the bar is 460 * 0.6 = 276 wide.
    b.AddRect(image_, &panel_, {40, 60, (w - 80) * 0.6f, 24}, {0, 0, 0.6f, 1}, white);  // a progress bar at 60 %
    for (int i = 0; i < 12; ++i) {
      font_.AppendLine(b, text_, "Level 12  Coins 3400", {40, 120.0f + static_cast<float>(i) * 28.0f}, 1.0f, white);
    }
    for (int i = 0; i < 12; ++i) {
      // Four to a row: i = 7 is column 3, row 1, at x = 400 and y = 570. The lowest row starts at
      // 500, above the last text line at 120 + 11 * 28 = 428.
      b.AddRect(image_, &panel_, {40.0f + static_cast<float>(i % 4) * 120.0f, 500.0f + static_cast<float>(i / 4) * 70.0f, 100, 50},
                {0, 0, 1, 1}, white);
    }
  }

 private:
  const FontAtlas& font_;
  Material image_;
  Material text_;
  Texture2D panel_;
  Texture2D icons_;
};

// Members are destroyed in reverse order of declaration, and the order matters. The world goes
// first, while the meshes, materials and textures its components were given as raw pointers still
// exist. The renderer goes before its device, and the OpenGL context goes last.
struct Scene {
  // When no context can be made, the constructor returns with error set and the renderer, hud and
  // uiCamera still null. A caller must check error before using anything else.
  explicit Scene(bool instancing, bool gl) {
    if (gl) {
      std::string why;
      context = OffscreenGlContext::Create(&why);
      if (context == nullptr) {
        error = "no OpenGL context: " + why;
        return;
      }
      device = std::make_unique<GlRenderDevice>(GlRenderDevice::Options{});
    } else {
      device = std::make_unique<NullRenderDevice>();
    }
    renderer = std::make_unique<SceneRenderer>(*device, SceneRenderer::Options{.instancing = instancing});
    shaders = std::make_unique<ShaderLibrary>(std::string(ORVANE_SOURCE_DIR) + "/content/Shaders");
    font = std::make_unique<FontAtlas>(FontAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20.0f));
    world.input().SetScreen(540, 960, 160.0f);
    // A fixed seed gives each Scene the same positions, turns, meshes and materials, so runs with
    // and without instancing draw the same objects. Another Random call added before or inside the
    // loop below would shift the values that follow it.
    Random::Seed(1);

    meshes.push_back(std::make_unique<Mesh>(Primitives::Cube()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Sphere()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Capsule()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Cylinder()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Plane(2, 2, 2)));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Quad()));
    for (int t = 0; t < 5; ++t) textures.push_back(std::make_unique<Texture2D>(32, 32, Color32{255, static_cast<std::uint8_t>(50 * t), 128, 255}));
    // 50 materials: 5 textures, 10 colours each.
    for (int m = 0; m < 50; ++m) {
      // Ten materials in a row share a texture and differ in red: m = 37 takes texture 3 and red
      // 0.7.
      auto material = std::make_unique<Material>(shaders->Get("Lit"), std::to_string(m));
      material->SetMainTexture(textures[static_cast<std::size_t>(m / 10)].get());
      material->SetColor(Color(static_cast<float>(m % 10) / 10.0f, 0.6f, 0.4f));
      materials.push_back(std::move(material));
    }
    for (int i = 0; i < 300; ++i) {
      GameObject& o = world.CreateObject(std::to_string(i));
      o.transform().SetPosition({Random::Range(-12.0f, 12.0f), Random::Range(-2.0f, 6.0f), Random::Range(5.0f, 80.0f)});
      o.transform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
      // The bounds 6 and 50 match the number of meshes and materials filled in above, so change
      // them together.
      o.AddComponent<MeshFilter>().SetSharedMesh(meshes[static_cast<std::size_t>(Random::Range(0, 6))].get());
      o.AddComponent<MeshRenderer>().SetSharedMaterial(materials[static_cast<std::size_t>(Random::Range(0, 50))].get());
    }
    particleMaterial = std::make_unique<Material>(shaders->Get("Particles"));
    auto& burst = world.CreateObject("burst").AddComponent<ParticleSystem>();
    burst.transform().SetPosition({0, 1, 10});
    // The lifetime, like the trail's time below, far exceeds the 50 / 60 = 0.83 seconds simulated
    // here, so neither has run out when drawing starts.
    burst.main.startLifetime = 100.0f;
    burst.SetSharedMaterial(particleMaterial.get());
    burst.Emit(200);
    GameObject& visor = world.CreateObject("visor");
    auto& trail = visor.AddComponent<TrailRenderer>();
    trail.SetTime(100.0f);
    trail.SetSharedMaterial(particleMaterial.get());
    // The trail needs motion over time, so the object moves 0.2 along z before each world frame,
    // from 5 to 14.8.
    for (int i = 0; i < 50; ++i) {
      visor.transform().SetPosition({0, 1, 5.0f + 0.2f * static_cast<float>(i)});
      world.RunFrame(1.0f / 60.0f);
    }
    world.CreateObject("sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});

    GameObject& main = world.CreateObject("main camera");
    main.transform().SetPosition({0, 4, -8});
    main.transform().SetEulerAngles({15, 0, 0});
    Camera& mainCamera = main.AddComponent<Camera>();
    // Bit 5 is kept for the UI: this camera takes every layer but that one, and the UI camera
    // takes only that one.
    mainCamera.SetCullingMask(~(1u << 5));
    GameObject& uiObject = world.CreateObject("ui camera");
    // The centre of the 540 by 960 screen; the orthographic size of 480 is half its height.
    uiObject.transform().SetPosition({270, 480, -100});
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.SetOrthographic(true);
    ui.SetOrthographicSize(480);
    ui.SetCullingMask(1u << 5);
    mainCamera.AddToStack(ui);
    hud = std::make_unique<Hud>(*shaders, *font);
    ui.AddQuadSource(*hud);
    uiCamera = &ui;
  }
  // The body runs before any member is destroyed, so the camera inside world and the hud are both
  // still alive here. uiCamera is null if the constructor returned early.
  ~Scene() {
    if (uiCamera != nullptr) uiCamera->RemoveQuadSource(*hud);
  }

  std::string error;
  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<FontAtlas> font;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Texture2D>> textures;
  std::vector<std::unique_ptr<Material>> materials;
  std::unique_ptr<Material> particleMaterial;
  std::unique_ptr<Hud> hud;
  Camera* uiCamera = nullptr;
  World world;
};

// The world is not advanced in the timed loop, so each iteration draws the same scene and the
// particles do not age.
void RenderFrames(benchmark::State& state, bool instancing, bool gl, bool finish) {
  Scene scene(instancing, gl);
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) scene.renderer->Render(scene.world);  // uploads and shader variants
  // Drains the warm-up frames, so that their rasterising is not charged to the first timed frames.
  if (gl) glFinish();
  for (auto _ : state) {
    scene.renderer->Render(scene.world);
    if (finish) glFinish();
  }
  // Timing has ended with the loop; this completes the queued frames before the scene is torn down
  // and the next benchmark starts.
  if (gl && !finish) glFinish();
  const RenderStats& s = scene.renderer->stats();
  state.counters["draws/frame"] = s.drawCalls;
  state.counters["instances/frame"] = s.instances;
  state.counters["passes"] = s.passes;
  state.counters["triangles"] = s.triangles;
}

// The three flags are instancing, gl and finish. The names are also the keys PrintRatios looks up,
// so a rename, or an option that adds a suffix to the name, must be repeated there.
BENCHMARK_CAPTURE(RenderFrames, instanced, true, false, false)->Name("Null/Instanced")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, perObject, false, false, false)->Name("Null/PerObject")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glInstanced, true, true, false)->Name("GL/Instanced")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glPerObject, false, true, false)->Name("GL/PerObject")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glInstancedFinish, true, true, true)->Name("GL/Instanced/finish")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrames, glPerObjectFinish, false, true, true)->Name("GL/PerObject/finish")->Unit(benchmark::kMicrosecond);

// Prints each result of ours as a ratio to its baseline from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only when the output is a terminal; a file or pipe gets the plain table.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration;
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      // run_name carries no aggregate suffix, so with repetitions the single runs overwrite one
      // another and the mean, reported after them, is what stays. Skipped runs leave no entry.
      if ((single || mean) && !run.error_occurred) times[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
  }

  void PrintRatios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"Null/Instanced", "Null/PerObject"},
        {"GL/Instanced", "GL/PerObject"},
        {"GL/Instanced/finish", "GL/PerObject/finish"},
    };
    std::printf("\nRatio to baseline (CPU time of ours / CPU time of one draw per object, same run):\n");
    for (const auto& [ours, baseline] : pairs) {
      const auto a = times.find(ours);
      const auto b = times.find(baseline);
      // A pair is left out if either side was filtered out or skipped. Otherwise a result below 1
      // means instancing is cheaper: 50 us against 200 us prints x0.25. Both sides need the same
      // time unit, since the stored times are in each run's own unit.
      if (a == times.end() || b == times.end() || b->second <= 0) continue;
      std::printf("  %-22s vs %-22s x%.2f\n", ours, baseline, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, because the times are collected in ReportRuns as results arrive.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
