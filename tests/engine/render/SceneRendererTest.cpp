// The scene renderer on the null device: what it draws, in which order, and how it batches.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <cstdlib>
#include <new>

#include "bench/common/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderDevice.h"

// Every form of the global operator new counts into orvane::bench::allocations (linked in).
namespace {
using orvane::bench::allocations;
}

namespace engine {
namespace {

// Builds small scenes, renders them on a device that draws nothing, and checks the device's
// counters and the frame's lists of passes, draws, instances and vertices in place of pixels. The
// camera sits at z = -10 and looks towards positive z, so an object's z decides its distance and
// its sorting. Materials and objects come from two helpers that use one shared shader by default.
// Most checks follow a single explicit Render call, while the allocation test attaches the
// renderer to the world and lets its frames drive it.
class SceneRendererTest : public ::testing::Test {
 protected:
  // The 320 by 240 screen comes back later as the expected viewport and quad target rectangle, so
  // those numbers have to change together.
  void SetUp() override {
    world.input().SetScreen(320, 240, 96.0f);
    GameObject& c = world.CreateObject("camera");
    c.transform().SetPosition({0, 0, -10});
    camera = &c.AddComponent<Camera>();
  }

  // Falls back to the fixture's shader when none is passed. The list holds unique_ptrs, so
  // references returned earlier stay valid when it grows.
  Material& NewMaterial(const Color& c, const Shader* s = nullptr) {
    materials.push_back(std::make_unique<Material>(s != nullptr ? *s : *lit, "m"));
    materials.back()->SetColor(c);
    return *materials.back();
  }
  // The mesh and material are handed over by address, so the caller has to keep them alive while
  // the object is rendered. Returning the renderer lets a test go on to change its layer,
  // overrides or state.
  MeshRenderer& Add(Mesh& mesh, Material& material, const Vector3& at) {
    GameObject& o = world.CreateObject("o");
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(&material);
    return r;
  }

  // The colour is declared as instanced and the gloss is not. Batching depends on that difference:
  // colours may vary inside one draw, gloss may not.
  std::unique_ptr<Shader> lit = Shader::FromSource("Lit",
                                                   "#pragma orvane property _BaseColor color\n"
                                                   "#pragma orvane instanced _BaseColor\n"
                                                   "#pragma orvane property _Gloss float 0.5\n",
                                                   "");
  World world;
  NullRenderDevice device;
  SceneRenderer renderer{device};
  Camera* camera = nullptr;
  Mesh cube = Primitives::Cube();
  Mesh sphere = Primitives::Sphere();
  std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(SceneRendererTest, EqualMeshesAndMaterialStatesBecomeOneInstancedDraw) {
  // 300 objects, 50 materials differing only in colour, 2 meshes: one draw per mesh.
  for (int i = 0; i < 50; ++i) NewMaterial(Color(static_cast<float>(i) / 50.0f, 0.5f, 0.5f));
  // The grid runs from x = -10 to 9 and y = -7 to 7, 30 units in front of the camera, so that
  // culling removes nothing and all 300 instances can be counted. Both 2 and 50 divide evenly into
  // the pattern, so a given material is used with one mesh only.
  for (int i = 0; i < 300; ++i) {
    Add(i % 2 == 0 ? cube : sphere, *materials[static_cast<std::size_t>(i % 50)],
        {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 7.0f, 20.0f});
  }
  renderer.Render(world);
  EXPECT_EQ(device.stats().drawCalls, 2);
  EXPECT_EQ(device.stats().instances, 300);

  // Each instance carries its own material's colour.
  const RenderFrame& f = renderer.frame();
  std::set<float> reds;
  // Slot 0 holds _BaseColor, the shader's one instanced property, and x is its red part. Red is i
  // / 50, so 50 different values prove that no material's colour was lost in the merge.
  for (const InstanceData& d : f.instances) reds.insert(d.properties[0].x);
  EXPECT_EQ(reds.size(), 50u);

  // Without instancing, the baseline: one draw per object.
  SceneRenderer plain(device, {.instancing = false});
  plain.Render(world);
  // The same device was used for the batched render before, yet 300 is expected and not 302: the
  // counters cover the latest render alone.
  EXPECT_EQ(device.stats().drawCalls, 300);
}

// The colour override fits into the per-instance data, so that cube still shares a draw with the
// plain one. The gloss override has no instance slot and forces a second draw, which is the one
// command that carries overrides.
TEST_F(SceneRendererTest, OverridesOfUninstancedValuesDrawOnTheirOwn) {
  Material& m = NewMaterial(Color::White());
  Add(cube, m, {-2, 0, 0});
  MeshRenderer& coloured = Add(cube, m, {0, 0, 0});
  MeshRenderer& glossy = Add(cube, m, {2, 0, 0});
  MaterialPropertyBlock colour, gloss;
  colour.SetColor("_BaseColor", Color::Red());
  gloss.SetFloat("_Gloss", 1.0f);
  coloured.SetPropertyBlock(colour);
  glossy.SetPropertyBlock(gloss);
  renderer.Render(world);
  EXPECT_EQ(device.stats().drawCalls, 2);
  const RenderFrame& f = renderer.frame();
  int withOverrides = 0;
  for (const DrawCommand& d : f.draws) withOverrides += d.overrides != nullptr ? 1 : 0;
  EXPECT_EQ(withOverrides, 1);
}

TEST_F(SceneRendererTest, CullingDropsWhatTheCameraCannotSee) {
  Material& m = NewMaterial(Color::White());
  Add(cube, m, {0, 0, 0});
  Add(cube, m, {0, 0, -20});      // behind the camera
  Add(cube, m, {500, 0, 0});      // far to the side
  Add(cube, m, {0, 0, 2000});     // beyond the far plane
  MeshRenderer& layered = Add(cube, m, {1, 0, 0});
  layered.gameObject().SetLayer(7);
  // Clears bit 7 and leaves the other layers on, so the cube at x = 1 is dropped for its layer
  // although it is in view.
  camera->SetCullingMask(~(1u << 7));
  MeshRenderer& disabled = Add(cube, m, {-1, 0, 0});
  // Disabling the renderer component and deactivating the whole object below are two separate ways
  // to hide something, and each must work alone.
  disabled.SetEnabled(false);
  GameObject& inactive = Add(cube, m, {-1, 1, 0}).gameObject();
  inactive.SetActive(false);
  renderer.Render(world);
  // Counts instances because the cubes share mesh and material: several survivors would still
  // merge into one draw, and a draw count would not show them.
  EXPECT_EQ(device.stats().instances, 1);
}

TEST_F(SceneRendererTest, TransparentDrawsGoLastAndBackToFront) {
  Material& glass = NewMaterial(Color(1, 1, 1, 0.5f));
  glass.SetBlendMode(BlendMode::Transparent);
  Material& solid = NewMaterial(Color::White());
  // The near object is added first, so plain insertion order would give the wrong result. From the
  // camera the distances are 10 for the near glass, 20 for the far one and 15 for the solid cube.
  MeshRenderer& nearGlass = Add(sphere, glass, {0, 0, 0});
  MeshRenderer& farGlass = Add(sphere, glass, {0, 0, 10});
  Add(cube, solid, {0, 0, 5});
  // Different meshes keep the two glass objects in separate draws.
  farGlass.gameObject().GetComponent<MeshFilter>()->SetSharedMesh(&cube);
  renderer.Render(world);
  const RenderFrame& f = renderer.frame();
  ASSERT_EQ(f.draws.size(), 3u);
  EXPECT_EQ(f.draws[0].material, &solid);
  // The w of row 2 is the z translation of the model matrix, which tells the objects apart: 10 is
  // the far glass and 0 the near one.
  EXPECT_EQ(f.instances[f.draws[1].firstInstance].modelRows[2].w, 10.0f);  // far first
  EXPECT_EQ(f.instances[f.draws[2].firstInstance].modelRows[2].w, 0.0f);
  (void)nearGlass;
}

TEST_F(SceneRendererTest, CamerasDrawTexturesFirstThenByDepthEachWithItsStack) {
  RenderTexture target(16, 16);
  GameObject& a = world.CreateObject("a");
  Camera& late = a.AddComponent<Camera>();
  late.SetDepth(5);
  Camera& textured = world.CreateObject("t").AddComponent<Camera>();
  textured.SetTargetTexture(&target);
  // The highest depth of all, to show that a camera with a target texture still goes before those
  // that draw to the screen.
  textured.SetDepth(10);
  Camera& overlay = world.CreateObject("ui").AddComponent<Camera>();
  camera->AddToStack(overlay);
  Camera& lonely = world.CreateObject("lonely overlay").AddComponent<Camera>();
  lonely.SetRenderType(CameraRenderType::Overlay);
  renderer.Render(world);
  const RenderFrame& f = renderer.frame();
  // Five cameras give four passes: the textured one, the main one, its stacked overlay and the
  // late one. The overlay that belongs to no stack gets none.
  ASSERT_EQ(f.passes.size(), 4u);
  EXPECT_EQ(f.passes[0].target, &target);
  EXPECT_EQ(f.passes[1].target, nullptr);  // main camera, depth 0
  EXPECT_TRUE(f.passes[1].clearColor);
  EXPECT_FALSE(f.passes[2].clearColor);    // its overlay: depth only
  EXPECT_TRUE(f.passes[2].clearDepth);
  EXPECT_EQ(f.passes[3].viewport, Rect(0, 0, 320, 240));  // the depth 5 camera
}

// Emits three quads with one material: the first without a texture, the next two sharing one. That
// gives a break between draws and a run that can merge. The material is kept by reference and must
// outlive the source.
class TwoQuads final : public QuadSource {
 public:
  explicit TwoQuads(const Material& m) : material_(m) {}
  void BuildQuads(const QuadTarget& target, QuadBatch& batch) override {
    EXPECT_EQ(target.pixelRect, Rect(0, 0, 320, 240));
    batch.AddRect(material_, nullptr, {0, 0, 1, 1}, {0, 0, 1, 1}, {255, 255, 255, 255});
    batch.AddRect(material_, &texture_, {1, 0, 1, 1}, {0, 0, 1, 1}, {255, 255, 255, 255});
    batch.AddRect(material_, &texture_, {2, 0, 1, 1}, {0, 0, 1, 1}, {255, 255, 255, 255});
  }

 private:
  const Material& material_;
  Texture2D texture_{1, 1};
};

TEST_F(SceneRendererTest, QuadSourcesDrawAfterTheSceneInTheirOrderMergingEqualRuns) {
  Material& ui = NewMaterial(Color::White());
  TwoQuads quads(ui);
  camera->AddQuadSource(quads);
  Add(cube, NewMaterial(Color::White()), {0, 0, 0});
  renderer.Render(world);
  const RenderFrame& f = renderer.frame();
  ASSERT_EQ(f.draws.size(), 3u);
  EXPECT_EQ(f.draws[0].geometry, DrawCommand::Geometry::Mesh);
  EXPECT_EQ(f.draws[1].mainTexture, nullptr);
  EXPECT_EQ(f.draws[2].indexCount, 12u);  // two quads with the same texture, one draw
  // Four vertices for each of the three quads. The cube's own vertices are not in this list.
  EXPECT_EQ(f.vertices.size(), 12u);
  // The source is a local while the camera belongs to the fixture, so it is taken out before it
  // goes out of scope.
  camera->RemoveQuadSource(quads);
}

TEST_F(SceneRendererTest, ASteadyFrameDoesNotAllocate) {
  for (int i = 0; i < 10; ++i) NewMaterial(Color(static_cast<float>(i) / 10.0f, 0, 0));
  for (int i = 0; i < 100; ++i) Add(i % 3 == 0 ? sphere : cube, *materials[static_cast<std::size_t>(i % 10)], {static_cast<float>(i % 10), static_cast<float>(i / 10), 5});
  auto& particles = world.CreateObject("p").AddComponent<ParticleSystem>();
  particles.SetSharedMaterial(materials[0].get());
  // At 100 particles a second, each living one second, the count levels off near 100 within the
  // two seconds of warm-up.
  particles.emission.rateOverTime = 100.0f;
  particles.main.startLifetime = 1.0f;
  // A mesh rebuilt every frame, as the water's ground plane is.
  Mesh ground("ground");
  ground.MarkDynamic();
  Add(ground, *materials[1], {0, -1, 5});
  float wave = 0.0f;
  // The lambda holds wave and the mesh by reference, so both locals must stay in scope while
  // frames run. The height grows by 0.01 a frame, so the vertices differ every time.
  world.AddSystem(FramePhase::AfterUpdate, [&] {
    wave += 0.01f;
    const Vector3 corners[4] = {{-5, wave, 0}, {-5, wave, 10}, {5, wave, 10}, {5, wave, 0}};
    static constexpr std::uint32_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
    ground.SetVertices(std::span<const Vector3>(corners));
    ground.SetNormals(std::span<const Vector3>(corners));
    ground.SetTriangles(kTriangles);
  });
  // From here on RunFrame also renders, which is why the device's frame count at the end is 120 +
  // 60 = 180.
  renderer.AttachTo(world);
  for (int i = 0; i < 120; ++i) world.RunFrame(1.0f / 60.0f);  // warm up: the lists reach their size
  // Taken after the warm-up, because the setup and the first frames may allocate. What counts is
  // the difference over the next 60 frames.
  const long before = allocations.load();
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(allocations.load() - before, 0);
  // Guards against an empty success: the particle system must really have been busy while nothing
  // was allocated.
  EXPECT_GT(particles.particleCount(), 50);
  EXPECT_EQ(device.frames(), 180);
}

}  // namespace
}  // namespace engine
