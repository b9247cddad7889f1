// The cost of drawing a full UI from its components (canvas, images, texts, groups) against the
// same geometry handed to the renderer as ready-made quads, in the same run.
//
//   UI/...     the UI alone: one frame's quads built into a batch
//   Null/...   a frame of the level-sized scene of bench/render (300 meshes, 50 materials) with
//              the UI drawn by a UI camera stacked on the main camera, on the null device
//   GL/...     the same, submitted to OpenGL (Mesa llvmpipe, off screen); no wait for the GPU
//
// The full UI is a menu: a nine-sliced panel, 24 icons, a filled progress bar, 12 lines of text
// (one with bold and coloured runs) and 12 buttons, under a canvas group, on a canvas scaled
// from 1080 x 1920 to the 540 x 960 screen. Counters give draw calls and triangles per frame and
// heap allocations per frame (counted through a replaced operator new).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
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
#include "engine/render/Primitives.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/uirender/FontLibrary.h"
#include "engine/uirender/UIRenderer.h"
#include "bench/common/AllocationCounter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

using namespace engine;

// Exactly half the canvas's reference resolution on both axes, so one screen pixel is two
// reference units throughout the menu.
constexpr int kWidth = 540, kHeight = 960;
const char* const kLine = "Level 12  Coins 3400";

// The baseline: the menu's geometry as ready-made quads, in screen pixels.
class HandBuiltMenu final : public QuadSource {
 public:
  // The fonts and textures are held by reference and must outlive this object; the material is its
  // own, made from the shader.
  HandBuiltMenu(const Shader& shader, const FontAtlas& font, const FontAtlas& bold, const Texture& panel,
                const Texture& icons)
      : font_(font), bold_(bold), material_(shader), panel_(panel), icons_(icons) {}

  // Appends to the batch without clearing it, which is the caller's job, and ignores the target
  // because the positions are already in screen pixels. The parts come in the order in which
  // BuildMenu creates them, and the numbers in the two must be changed together.
  void BuildQuads(const QuadTarget&, QuadBatch& b) override {
    const Color32 white{255, 255, 255, 255};
    for (int i = 0; i < 9; ++i) {
      // Column i % 3 and row i / 3: piece 5 lands at x = 20 + 2 * 166 = 352 and y = 740 + 66 =
      // 806. Together the pieces cover 498 x 198 pixels, close to the 500 x 198 of the component
      // panel.
      const float x = 20.0f + static_cast<float>(i % 3) * 166.0f, y = 740.0f + static_cast<float>(i / 3) * 66.0f;
      b.AddRect(material_, &panel_, {x, y, 166, 66}, {0.25f * static_cast<float>(i % 3), 0.25f * static_cast<float>(i / 3), 0.25f, 0.25f}, white);
    }
    for (int i = 0; i < 24; ++i) {
      // Three rows of eight, going down from y = 600. Icon 13 is in column 5 of row 1, at (340,
      // 560); BuildMenu puts it at (680, 1120) units, which is the same point after halving.
      const float x = 40.0f + static_cast<float>(i % 8) * 60.0f, y = 600.0f - static_cast<float>(i / 8) * 40.0f;
      // The four icons sit side by side, each a quarter of the texture wide: 32 of 128 texels, as
      // in the sprites of BuildMenu.
      b.AddRect(material_, &icons_, {x, y, 48, 32}, {0.25f * static_cast<float>(i % 4), 0, 0.25f, 0.25f}, white);
    }
    // The fill is worked out by hand: 460 * 0.6 = 276 pixels wide, as a bar of 920 units filled to
    // 0.6 becomes on screen.
    b.AddRect(material_, nullptr, {40, 60, 460 * 0.6f, 24}, {0, 0, 1, 1}, white);
    // Scales glyphs from the height the atlas was baked at to 20 pixels, the on-screen size of the
    // components' font size of 40.
    const float scale = 20.0f / font_.pixelHeight();
    for (int i = 0; i < 12; ++i) {
      const Vector2 pen{40, 120.0f + static_cast<float>(i) * 28.0f};
      if (i == 0) {
        // Each call returns the x where its text ended, and the next run starts there. This is how
        // the regular, bold and coloured pieces join into one line without any markup being
        // parsed.
        const float x = font_.AppendLine(b, material_, "Level ", pen, scale, white);
        const float x2 = bold_.AppendLine(b, material_, "12", {x, pen.y}, scale, white);
        font_.AppendLine(b, material_, "  Coins 3400", {x2, pen.y}, scale, {255, 208, 0, 255});
      } else {
        font_.AppendLine(b, material_, kLine, pen, scale, white);
      }
    }
    for (int i = 0; i < 12; ++i) {
      // Three rows of four, going down from y = 460: button 6 is in column 2 of row 1, at (280,
      // 390).
      b.AddRect(material_, nullptr, {40.0f + static_cast<float>(i % 4) * 120.0f, 460.0f - static_cast<float>(i / 4) * 70.0f, 100, 50},
                {0, 0, 1, 1}, white);
    }
  }

 private:
  const FontAtlas& font_;
  const FontAtlas& bold_;
  Material material_;
  const Texture& panel_;
  const Texture& icons_;
};

// One complete setup for a benchmark. `components` picks the component menu or the ready-made
// quads, `gl` the device, and `withScene` adds the level's meshes. Cameras, fonts and textures are
// the same either way, so a pair of runs differs only in where the UI's quads come from.
struct Scene {
  Scene(bool components, bool gl, bool withScene) {
    // If no context can be had, the constructor stops here with `error` set and the renderer,
    // fonts and cameras still missing. Callers that ask for OpenGL must check `error` before using
    // anything else; the destructor copes with this half-built state.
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
    renderer = std::make_unique<SceneRenderer>(*device);
    shaders = std::make_unique<ShaderLibrary>(std::string(ORVANE_SOURCE_DIR) + "/content/Shaders");
    fonts = std::make_unique<FontLibrary>(FontLibrary::Load(std::string(ORVANE_SOURCE_DIR) + "/content/Fonts/fonts.yaml"));
    world.input().SetScreen(kWidth, kHeight, 160.0f);
    // A fixed seed gives the component run and its baseline the same level, which their ratio
    // depends on.
    Random::Seed(1);
    if (withScene) AddLevel();

    GameObject& main = world.CreateObject("main camera");
    main.transform().SetPosition({0, 4, -8});
    main.transform().SetEulerAngles({15, 0, 0});
    Camera& mainCamera = main.AddComponent<Camera>();
    // Layer 5 is kept for the UI. The main camera draws all other layers and the stacked camera
    // draws that one alone, so UI objects are not drawn twice.
    mainCamera.SetCullingMask(~(1u << 5));
    GameObject& uiObject = world.CreateObject("ui camera");
    uiObject.transform().SetPosition({0, 0, -1000});
    uiCamera = &uiObject.AddComponent<Camera>();
    uiCamera->SetOrthographic(true);
    uiCamera->SetOrthographicSize(5);
    uiCamera->SetCullingMask(1u << 5);
    mainCamera.AddToStack(*uiCamera);

    // Made in both modes and before the branch below, since the component menu and the hand-built
    // one draw from the same two textures.
    panelTexture = std::make_unique<Texture2D>(64, 64);
    iconTexture = std::make_unique<Texture2D>(128, 128);
    const FontFamily& family = fonts->Get("Default");
    if (components) {
      BuildMenu();
      ui = std::make_unique<UIRenderer>(world, shaders->Get("UI"), *fonts);
      ui->Attach();
    } else {
      handBuilt = std::make_unique<HandBuiltMenu>(shaders->Get("UI"), family.regular(), family.bold(), *panelTexture,
                                                  *iconTexture);
      // The camera is given the source by reference, so it has to be removed again before the
      // source is freed, as the destructor does.
      uiCamera->AddQuadSource(*handBuilt);
    }
  }
  // The explicit steps run before any member is destroyed, while the camera still exists to be
  // detached from. The texture lookup is cleared last because its lambda captured this scene and
  // would otherwise be left with a dangling pointer.
  ~Scene() {
    ui.reset();
    if (handBuilt != nullptr) uiCamera->RemoveQuadSource(*handBuilt);
    UIRenderer::SetTextureLookup(nullptr);
  }

  // Fills the world with 300 objects that share 6 meshes, 50 materials and 5 textures. The vectors
  // own these and the components get raw pointers, so they are declared before the world and
  // outlive it.
  void AddLevel() {
    meshes.push_back(std::make_unique<Mesh>(Primitives::Cube()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Sphere()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Capsule()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Cylinder()));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Plane(2, 2, 2)));
    meshes.push_back(std::make_unique<Mesh>(Primitives::Quad()));
    for (int t = 0; t < 5; ++t) {
      textures.push_back(std::make_unique<Texture2D>(32, 32, Color32{255, static_cast<std::uint8_t>(50 * t), 128, 255}));
    }
    for (int m = 0; m < 50; ++m) {
      auto material = std::make_unique<Material>(shaders->Get("Lit"), std::to_string(m));
      // Ten materials share each texture, and the red channel tells them apart: material 37 takes
      // texture 3 and red 0.7.
      material->SetMainTexture(textures[static_cast<std::size_t>(m / 10)].get());
      material->SetColor(Color(static_cast<float>(m % 10) / 10.0f, 0.6f, 0.4f));
      materials.push_back(std::move(material));
    }
    for (int i = 0; i < 300; ++i) {
      GameObject& o = world.CreateObject(std::to_string(i));
      // Braced initialisers are evaluated left to right, so the draws from the generator come in a
      // fixed order. Adding or moving one changes the whole level after it.
      o.transform().SetPosition({Random::Range(-12.0f, 12.0f), Random::Range(-2.0f, 6.0f), Random::Range(5.0f, 80.0f)});
      o.transform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
      // The index has to stay within the 6 meshes, and below within the 50 materials, so the
      // bounds must follow the sizes of those vectors.
      o.AddComponent<MeshFilter>().SetSharedMesh(meshes[static_cast<std::size_t>(Random::Range(0, 6))].get());
      o.AddComponent<MeshRenderer>().SetSharedMaterial(materials[static_cast<std::size_t>(Random::Range(0, 50))].get());
    }
    world.CreateObject("sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
  }

  // The same menu as HandBuiltMenu, from components, laid out in reference units (twice the
  // screen's pixels).
  void BuildMenu() {
    // The lookup is static, shared by the whole process, so one scene at a time can have it. The
    // names it knows must match the texture names given to the sprites below.
    UIRenderer::SetTextureLookup([this](std::string_view name) -> const Texture* {
      if (name == "panel") return panelTexture.get();
      if (name == "icons") return iconTexture.get();
      return nullptr;
    });
    panel.name = panel.texture = "panel";
    panel.textureSize = {64, 64};
    panel.rect = {0, 0, 64, 64};
    // Cuts the 64-texel texture into 16, 32 and 16 on each axis, which leaves the corners
    // unstretched when the image is sliced.
    panel.border = {16, 16, 16, 16};
    for (int i = 0; i < 4; ++i) {
      // The images are given the addresses of these sprites, which is why they are members and not
      // locals. Sprite 2 starts at texel 64.
      Sprite& s = icons[static_cast<std::size_t>(i)];
      s.name = "icon";
      s.texture = "icons";
      s.textureSize = {128, 128};
      s.rect = {32.0f * static_cast<float>(i), 0, 32, 32};
    }
    RectTransform& root = CreateUIObject(world, "canvas");
    root.gameObject().SetLayer(5);
    Canvas& canvas = root.gameObject().AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(uiCamera);
    canvas.SetPlaneDistance(10);
    // Width and height both shrink by the same factor, 540 / 1080 = 960 / 1920 = 0.5, so the scale
    // does not depend on which of them the canvas favours.
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1080, 1920});
    RectTransform& menu = Box(root, 0, 0, 1080, 1920);
    // The group's alpha is work the components have to do; the baseline draws the same shapes in
    // opaque colours.
    menu.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
    Image& back = AddImage(menu, 40, 1480, 1000, 396);
    back.SetSprite(&panel);
    // Slicing turns this one image into the counterpart of the baseline's nine rectangles.
    back.SetType(ImageType::Sliced);
    for (int i = 0; i < 24; ++i) {
      AddImage(menu, 80.0f + static_cast<float>(i % 8) * 120.0f, 1200.0f - static_cast<float>(i / 8) * 80.0f, 96, 64)
          .SetSprite(&icons[static_cast<std::size_t>(i % 4)]);
    }
    Image& bar = AddImage(menu, 80, 120, 920, 48);
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.6f);
    for (int i = 0; i < 12; ++i) {
      Text& t = Box(menu, 80, 240.0f + static_cast<float>(i) * 56.0f, 920, 56).gameObject().AddComponent<Text>();
      // The first line carries the markup, so parsing and mixed fonts are part of the cost. Its
      // colour FFD000 is the (255, 208, 0) of the baseline.
      t.SetText(i == 0 ? "Level <b>12</b>  Coins <color=#FFD000>3400</color>" : kLine);
      t.SetFontSize(40);
    }
    for (int i = 0; i < 12; ++i) {
      AddImage(menu, 80.0f + static_cast<float>(i % 4) * 240.0f, 920.0f - static_cast<float>(i / 4) * 140.0f, 200, 100);
    }
  }
  // With both anchors and the pivot at the parent's lower left corner, x and y place the box's own
  // lower left corner, with y going up, and the size delta is its full size. The layer is set on
  // each box so that the UI camera sees it.
  RectTransform& Box(RectTransform& parent, float x, float y, float w, float h) {
    RectTransform& rt = CreateUIObject(world, "box", &parent);
    rt.gameObject().SetLayer(5);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt;
  }
  Image& AddImage(RectTransform& parent, float x, float y, float w, float h) {
    return Box(parent, x, y, w, h).gameObject().AddComponent<Image>();
  }

  // Empty when the scene was built in full.
  std::string error;
  // Members are destroyed from the last to the first, so the order here matters: the renderer goes
  // before the device it refers to, and the device before the OpenGL context it needs.
  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<FontLibrary> fonts;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Texture2D>> textures;
  std::vector<std::unique_ptr<Material>> materials;
  std::unique_ptr<Texture2D> panelTexture;
  std::unique_ptr<Texture2D> iconTexture;
  Sprite panel;
  std::array<Sprite, 4> icons;
  std::unique_ptr<HandBuiltMenu> handBuilt;
  // Owned by the world through its game object; null if construction stopped early.
  Camera* uiCamera = nullptr;
  World world;
  std::unique_ptr<UIRenderer> ui;  // after the world: it leaves the world's cameras first
};

// The allocations are an average over the timed frames, while draw calls and triangles come from
// the renderer's statistics as they stand after the loop. The result is 0 if no frame ran.
void Counters(benchmark::State& state, long allocated, std::int64_t frames, const RenderStats& s) {
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
  state.counters["draws/frame"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
}

// The UI's quads alone, as the UI camera's pass asks for them.
void UiQuads(benchmark::State& state, bool components) {
  // Uses the null device and no level: nothing is rendered here, and the scene just supplies the
  // fonts, the camera and the menu.
  Scene scene(components, false, false);
  QuadSource& source = components ? static_cast<QuadSource&>(*scene.ui) : *scene.handBuilt;
  const QuadTarget target{scene.uiCamera, scene.uiCamera->pixelRect()};
  QuadBatch batch;
  // Warm-up: first-time work and the growth of the batch's storage happen before the allocation
  // counter is read.
  for (int i = 0; i < 5; ++i) {
    scene.world.RunFrame(1.0f / 60.0f);  // lays the canvas out, bakes the fonts
    batch.Clear();
    source.BuildQuads(target, batch);
  }
  const long before = allocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    // The sources append, so without this the batch would grow with each iteration.
    batch.Clear();
    source.BuildQuads(target, batch);  // each call is a new render of the frame: a full rebuild
    benchmark::DoNotOptimize(batch.vertices().data());
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["triangles"] = batch.triangleCount();
  // Nothing is submitted here, so there are no draw calls to report; the number of runs shows how
  // well the quads were batched.
  state.counters["runs"] = static_cast<double>(batch.runs().size());
}

void SceneFrames(benchmark::State& state, bool components, bool gl) {
  Scene scene(components, gl, true);
  // Marks the benchmark as failed and returns before the timing loop. The reporter leaves such
  // runs out, so the OpenGL ratio is simply not printed.
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) scene.renderer->Render(scene.world);  // uploads, shader variants, fonts
  // Waits for the commands of the warm-up frames, so that their leftover work does not slow down
  // the first timed ones.
  if (gl) glFinish();
  const long before = allocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.renderer->Render(scene.world);
    ++frames;
  }
  // Outside the timed loop, so the wait is not measured; it drains the queued frames before the
  // scene and its context are torn down.
  if (gl) glFinish();
  Counters(state, allocations.load() - before, frames, scene.renderer->stats());
}

// The names set here are the keys that PrintRatios looks up, so renaming one without the other
// drops its ratio from the output.
BENCHMARK_CAPTURE(UiQuads, components, true)->Name("UI/Components")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UiQuads, handBuilt, false)->Name("UI/HandBuilt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrames, components, true, false)->Name("Null/Components")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrames, handBuilt, false, false)->Name("Null/HandBuilt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrames, glComponents, true, true)->Name("GL/Components")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrames, glHandBuilt, false, true)->Name("GL/HandBuilt")->Unit(benchmark::kMicrosecond);

// Prints each result of ours as a ratio to its baseline from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Output to a terminal gets the library's default style; redirected output gets plain columns
  // without colour codes.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Keeps plain runs and means and skips the other aggregates such as median and deviation.
      // With repetitions the mean is reported after the single runs under the same run name, so it
      // overwrites them.
      const bool single = run.run_type == Run::RT_Iteration;
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if ((single || mean) && !run.error_occurred) times[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
  }

  void PrintRatios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"UI/Components", "UI/HandBuilt"},
        {"Null/Components", "Null/HandBuilt"},
        {"GL/Components", "GL/HandBuilt"},
    };
    std::printf("\nRatio to baseline (CPU time from components / CPU time of ready-made quads, same run):\n");
    // A pair is skipped when either side is missing, because of a filter or a failed OpenGL setup,
    // or when the baseline's time is zero. Times of 150 and 100 microseconds print as x1.50; both
    // sides of a pair must use the same time unit.
    for (const auto& [ours, baseline] : pairs) {
      const auto a = times.find(ours);
      const auto b = times.find(baseline);
      if (a == times.end() || b == times.end() || b->second <= 0) continue;
      std::printf("  %-18s vs %-18s x%.2f\n", ours, baseline, a->second / b->second);
    }
  }

 private:
  // CPU time per iteration by run name, in the unit the benchmark was registered with.
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The times are collected while the benchmarks run, so the ratios can be printed only after that
  // call returns.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
