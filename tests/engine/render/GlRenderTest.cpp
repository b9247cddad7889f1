// The GL device drawing real scenes off screen, checked pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::test {
namespace {

// Builds small scenes with the fixture, renders them off screen and judges them by the pixels read
// back and by the device's counters. Most world points become pixels through WorldToScreenPoint of
// the camera that draws them, so the checks follow that camera's placement; image row 0 is the
// bottom of the screen. The counters describe the last frame, so they are read right after it.
// RenderSettings::Current() is shared state that several tests change before they render.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

using GlRender = GlFixture;

TEST_F(GlRender, RedCubeIsRedAtTheCentreAndClearColourAtTheCorners) {
  AddMeshObject("cube", cube, MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
  const Bitmap image = RenderScreen();
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), kRed)) << Show(image.At(kSize / 2, kSize / 2));
  for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}) {
    EXPECT_TRUE(Near(image.At(x, y), kBlack)) << x << "," << y << " " << Show(image.At(x, y));
  }
  EXPECT_EQ(device->stats().drawCalls, 1);
}

TEST_F(GlRender, APropertyBlockColoursOneOfTwoObjectsSharingAMaterial) {
  Material& shared = MakeMaterial("Unlit", Color::White());
  AddMeshObject("left", cube, shared, {-1.5f, 0, 0});
  GameObject& right = AddMeshObject("right", cube, shared, {1.5f, 0, 0});
  MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color::Blue());
  right.GetComponent<MeshRenderer>()->SetPropertyBlock(block);

  const Bitmap image = RenderScreen();
  // These are the centres of the faces turned to the camera: the cubes sit at z = 0 and reach to z
  // = -0.5, while the camera stands at z = -5.
  const Vector3 l = camera->WorldToScreenPoint({-1.5f, 0, -0.5f}), r = camera->WorldToScreenPoint({1.5f, 0, -0.5f});
  const Color32 left = image.At(static_cast<int>(l.x), static_cast<int>(l.y));
  const Color32 rightPixel = image.At(static_cast<int>(r.x), static_cast<int>(r.y));
  EXPECT_TRUE(Near(left, {255, 255, 255, 255})) << Show(left);
  EXPECT_TRUE(Near(rightPixel, {0, 0, 255, 255})) << Show(rightPixel);
  EXPECT_EQ(shared.color(), Color::White());  // the shared material is untouched
  // A colour override keeps both in one instanced draw.
  EXPECT_EQ(device->stats().drawCalls, 1);
  EXPECT_EQ(device->stats().instances, 2);
}

TEST_F(GlRender, FogTurnsADistantObjectTowardsTheFogColour) {
  struct Case {
    const char* name;
    FogMode mode;
  };
  for (const Case& c : {Case{"linear", FogMode::Linear}, Case{"exponential", FogMode::Exponential},
                        Case{"exponential squared", FogMode::ExponentialSquared}}) {
    SCOPED_TRACE(c.name);
    RenderSettings& settings = RenderSettings::Current();
    settings.fog = true;
    settings.fogMode = c.mode;
    settings.fogColor = Color::Blue();
    settings.fogStartDistance = 10.0f;
    settings.fogEndDistance = 30.0f;
    // By the usual formulas, at depths 4.5 and 28, a density of 0.08 leaves exp(-0.36) = 0.70 of
    // the near cube's colour and exp(-2.24) = 0.11 of the far one's; squaring the exponents gives
    // 0.88 and under 0.01. Blue then differs by about 150 and 220, clear of the 100 asked for.
    settings.fogDensity = 0.08f;
    Material& red = MakeMaterial("Unlit", Color::Red());
    GameObject& nearCube = AddMeshObject("near", cube, red, {-1.5f, 0, 0});
    GameObject& farCube = AddMeshObject("far", cube, red, {8.0f, 0, 25.0f});
    farCube.transform().SetLocalScale({4, 4, 4});
    const Bitmap image = RenderScreen();
    const Vector3 n = camera->WorldToScreenPoint({-1.5f, 0, -0.5f});
    const Vector3 f = camera->WorldToScreenPoint({8.0f, 0, 23.0f});
    const Color32 nearPixel = image.At(static_cast<int>(n.x), static_cast<int>(n.y));
    const Color32 farPixel = image.At(static_cast<int>(f.x), static_cast<int>(f.y));
    EXPECT_GT(farPixel.b, nearPixel.b + 100) << Show(nearPixel) << " " << Show(farPixel);
    EXPECT_LT(farPixel.r, nearPixel.r) << Show(nearPixel) << " " << Show(farPixel);
    // Only linear fog has a stretch with no fog at all. The near face is 4.5 deep, short of the
    // start at 10, and stays red; the far face at 28 gets (28 - 10) / (30 - 10) = 0.9 of the fog,
    // about 26 red and 230 blue, hence the tolerance of 40.
    if (c.mode == FogMode::Linear) {
      EXPECT_TRUE(Near(nearPixel, kRed)) << Show(nearPixel);          // before the fog starts
      EXPECT_TRUE(Near(farPixel, {0, 0, 255, 255}, 40)) << Show(farPixel);  // near its end
    }
    // Both cubes go before the next mode adds its own pair at the same places, and the reset keeps
    // fog out of later rendering.
    world->DestroyImmediate(nearCube);
    world->DestroyImmediate(farCube);
    RenderSettings::Reset();
  }
}

TEST_F(GlRender, ASkinnedQuadFollowsItsBone) {
  Mesh skinned = Primitives::Quad(2.0f, 2.0f);
  skinned.SetBoneWeights(std::vector<BoneWeight>(4));  // every vertex on bone 0, weight 1
  skinned.SetBindposes({Matrix4x4::Identity()});       // the bone was at the origin when bound
  GameObject& bone = world->CreateObject("bone");
  GameObject& body = world->CreateObject("body");
  auto& r = body.AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(&skinned);
  r.SetBones({&bone.transform()});
  r.SetSharedMaterial(&MakeMaterial("Unlit", Color::Red()));

  Bitmap image = RenderScreen();
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), kRed)) << Show(image.At(kSize / 2, kSize / 2));

  bone.transform().SetPosition({1.5f, 0, 0});
  image = RenderScreen();
  const Vector3 moved = camera->WorldToScreenPoint({1.5f, 0, 0});
  // The quad is 2 wide, so moved by 1.5 it covers x from 0.5 to 2.5 and uncovers the centre. Only
  // the bone has moved; the body object stays where it was.
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), kBlack)) << Show(image.At(kSize / 2, kSize / 2));
  EXPECT_TRUE(Near(image.At(static_cast<int>(moved.x), static_cast<int>(moved.y)), kRed));

  // A quarter turn of the bone about Z turns the quad with it; its bounds follow.
  bone.transform().SetPosition({0, 0, 0});
  bone.transform().SetRotation(Quaternion::Euler(0, 0, 45));
  image = RenderScreen();
  const Vector3 corner = camera->WorldToScreenPoint({0, 1.25f, 0});  // beyond the unturned top edge
  EXPECT_TRUE(Near(image.At(static_cast<int>(corner.x), static_cast<int>(corner.y)), kRed));
  // Turned by 45 degrees, the 2 x 2 square stands on a corner, and half its diagonal is sqrt(2) =
  // 1.4142. That is why the point at 1.25 is covered although the unturned edge ends at 1.
  EXPECT_NEAR(r.bounds().extents.y, 1.4142f, 1e-3f);
}

TEST_F(GlRender, TheDirectionalLightBrightensTheFacesItShinesOn) {
  Material& lit = MakeMaterial("Lit", Color::White());
  AddMeshObject("cube", cube, lit, {0, 0, 0});
  // Sky, equator and ground get the same value, so ambient light adds 0.1 whichever way a face
  // points.
  RenderSettings::Current().ambientSkyColor = Color(0.1f, 0.1f, 0.1f);
  RenderSettings::Current().ambientEquatorColor = Color(0.1f, 0.1f, 0.1f);
  RenderSettings::Current().ambientGroundColor = Color(0.1f, 0.1f, 0.1f);
  GameObject& sun = world->CreateObject("sun");
  Light& light = sun.AddComponent<Light>();
  light.SetColor(Color::White());

  // Travelling along +Z the light meets the face the camera sees.
  const Color32 front = RenderScreen().At(kSize / 2, kSize / 2);
  // Half a turn about Y sends the light along -Z onto the far side. The visible face is left with
  // ambient light alone, 0.1 * 255 or about 25.
  sun.transform().SetRotation(Quaternion::Euler(0, 180, 0));
  const Color32 behind = RenderScreen().At(kSize / 2, kSize / 2);
  EXPECT_GT(front.r, 240) << Show(front);
  EXPECT_LT(behind.r, 40) << Show(behind);
  EXPECT_GT(behind.r, 10) << "ambient light still reaches it: " << Show(behind);
  light.SetIntensity(0.5f);
  sun.transform().SetRotation(Quaternion::Identity());
  // Half intensity plus ambient gives 0.5 + 0.1 = 0.6 of white, about 153. This is below
  // saturation, so unlike the front check it shows that the two terms add up.
  EXPECT_NEAR(RenderScreen().At(kSize / 2, kSize / 2).r, 0.6 * 255, 6);
}

TEST_F(GlRender, ACameraDrawsIntoARenderTextureThatAMaterialShows) {
  RenderTexture target(32, 32);
  // A second camera sees a red cube on layer 3, which the main camera does not draw.
  GameObject& hidden = AddMeshObject("hidden", cube, MakeMaterial("Unlit", Color::Red()), {0, 0, 50});
  hidden.SetLayer(3);
  GameObject& rtCameraObject = world->CreateObject("rt camera");
  rtCameraObject.transform().SetPosition({0, 0, 45});
  Camera& rtCamera = rtCameraObject.AddComponent<Camera>();
  // The masks split the scene: this camera draws layer 3 alone and the main camera everything
  // else, so red can reach the screen only through the texture.
  rtCamera.SetCullingMask(1u << 3);
  rtCamera.SetTargetTexture(&target);
  rtCamera.SetClearFlags(CameraClearFlags::SolidColor);
  rtCamera.SetBackgroundColor(Color::Green());
  camera->SetCullingMask(~(1u << 3));
  Material& screen = MakeMaterial("Unlit", Color::White());
  screen.SetMainTexture(&target);
  GameObject& display = AddMeshObject("display", quad, screen, {0, 0, 0});
  display.transform().SetLocalScale({3, 3, 1});

  // One frame has to do both steps in order: the display quad can show the cube only if the
  // texture is drawn before the screen.
  const Bitmap image = RenderScreen();
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), kRed)) << Show(image.At(kSize / 2, kSize / 2));
  const Vector3 edge = camera->WorldToScreenPoint({1.4f, 1.4f, 0});  // the texture's green border
  EXPECT_TRUE(Near(image.At(static_cast<int>(edge.x), static_cast<int>(edge.y)), {0, 255, 0, 255}));
  const Bitmap texture = device->ReadPixels(&target);
  EXPECT_EQ(texture.width, 32);
  EXPECT_TRUE(Near(texture.At(16, 16), kRed));
  EXPECT_EQ(device->stats().passes, 2);
}

TEST_F(GlRender, TheCameraStackDrawsTheOverlayOverTheBaseCamera) {
  AddMeshObject("scene cube", cube, MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
  GameObject& ui = AddMeshObject("ui quad", quad, MakeMaterial("UI", Color::Green()), {-2.0f, 0, 0});
  ui.SetLayer(5);
  camera->SetCullingMask(~(1u << 5));
  GameObject& overlayObject = world->CreateObject("ui camera");
  overlayObject.transform().SetPosition({0, 0, -10});
  Camera& overlay = overlayObject.AddComponent<Camera>();
  overlay.SetOrthographic(true);
  overlay.SetOrthographicSize(4.0f);
  overlay.SetCullingMask(1u << 5);

  // Not in a stack, an overlay camera draws nothing.
  overlay.SetRenderType(CameraRenderType::Overlay);
  // The overlay projects the point because it is the camera that draws the quad. Orthographic size
  // is half the height in view, so 8 units span 64 pixels and x = -2 lands at (-2 + 4) * 8 = 16.
  const Vector3 left = overlay.WorldToScreenPoint({-2.0f, 0, 0});
  Bitmap image = RenderScreen();
  EXPECT_TRUE(Near(image.At(static_cast<int>(left.x), static_cast<int>(left.y)), kBlack));

  camera->AddToStack(overlay);
  image = RenderScreen();
  EXPECT_TRUE(Near(image.At(static_cast<int>(left.x), static_cast<int>(left.y)), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), kRed)) << "the overlay keeps the base camera's image";
  // The base camera and the stacked overlay take one pass each; the earlier frame is not in the
  // count.
  EXPECT_EQ(device->stats().passes, 2);
}

TEST_F(GlRender, ParticlesAndTrailsDrawColouredQuadsFacingTheCamera) {
  GameObject& burst = world->CreateObject("burst");
  auto& particles = burst.AddComponent<ParticleSystem>();
  // With no speed and no steady emission, the particles stay near the origin and the burst alone
  // sets their number, which makes the count of 40 exact.
  particles.main.startSpeed = 0.0f;
  particles.main.startSize = 0.5f;
  particles.main.startColorMin = particles.main.startColorMax = Color::Yellow();
  particles.emission.rateOverTime = 0.0f;
  particles.emission.bursts = {{0.0f, 40}};
  particles.shape.type = ParticleShapeType::Sphere;
  particles.shape.radius = 0.3f;
  particles.SetSharedMaterial(&MakeMaterial("Particles", Color::White()));
  particles.Simulate(0.01f);  // playing since it was added: the burst at 0 s goes out now
  ASSERT_EQ(particles.particleCount(), 40);
  Bitmap image = RenderScreen();
  const Color32 centre = image.At(kSize / 2, kSize / 2);
  EXPECT_GT(centre.r, 200) << Show(centre);
  EXPECT_GT(centre.g, 180) << Show(centre);
  EXPECT_LT(centre.b, 40) << Show(centre);
  EXPECT_EQ(device->stats().drawCalls, 1);
  particles.Clear();

  GameObject& mover = world->CreateObject("mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.SetTime(10.0f);
  trail.SetWidths(0.5f, 0.5f);
  trail.SetColors(Color::Red(), Color::Red());
  trail.SetSharedMaterial(&MakeMaterial("Particles", Color::White()));
  // The mover goes from x = -2 to 2 in steps of 0.1, with a frame after each step so that the
  // trail can pick up the new position. The 41 frames last about 0.7 s, well under the trail's 10
  // s, so its start is still there at the end.
  for (int i = 0; i <= 40; ++i) {
    mover.transform().SetPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
    world->RunFrame(1.0f / 60.0f);
  }
  image = RenderScreen();
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    const Vector3 p = camera->WorldToScreenPoint({x, 0, 0});
    EXPECT_TRUE(Near(image.At(static_cast<int>(p.x), static_cast<int>(p.y)), kRed)) << x;
  }
  const Vector3 above = camera->WorldToScreenPoint({0, 1.0f, 0});
  EXPECT_TRUE(Near(image.At(static_cast<int>(above.x), static_cast<int>(above.y)), kBlack));
}

TEST_F(GlRender, CamerasThatClearToTheSkyDrawTheSkyMaterial) {
  Material& sky = MakeMaterial("Sky", Color::White());
  sky.SetColor("_SkyColor", Color(0, 0, 1));
  sky.SetColor("_HorizonColor", Color(1, 1, 1));
  sky.SetColor("_GroundColor", Color(0, 1, 0));
  RenderSettings::Current().skybox = &sky;
  camera->SetClearFlags(CameraClearFlags::Skybox);
  camera->SetFieldOfView(150.0f);  // far enough up and down to see the zenith and the ground
  const Bitmap image = RenderScreen();
  // A field of 150 degrees reaches 75 degrees above and below the horizontal, where the sky and
  // ground colours should outweigh the white of the horizon.
  const Color32 top = image.At(kSize / 2, kSize - 1), bottom = image.At(kSize / 2, 0);
  EXPECT_GT(top.b, 200) << Show(top);
  EXPECT_LT(top.g, 200) << Show(top);
  EXPECT_GT(bottom.g, 200) << Show(bottom);
  EXPECT_LT(bottom.b, 200) << Show(bottom);
}

TEST_F(GlRender, EveryContentShaderCompilesWithEachOfItsKeywords) {
  for (const auto& shader : shaders->shaders()) {
    Material material(*shader, shader->name());
    GameObject& o = AddMeshObject(shader->name(), cube, material, {0, 0, 0});
    const std::size_t keywords = shader->keywords().size();
    // Keywords are tried one at a time, and the extra last round, where k equals the count,
    // renders with none: two keywords give three renders. The check counts on a variant that fails
    // to compile throwing from the render.
    for (std::size_t k = 0; k <= keywords; ++k) {
      const std::string keyword = k < keywords ? ShaderProperty::Name(shader->keywords()[k]) : "";
      SCOPED_TRACE(shader->name() + " " + keyword);
      if (!keyword.empty()) material.EnableKeyword(keyword);
      EXPECT_NO_THROW(RenderScreen());
      if (!keyword.empty()) material.DisableKeyword(keyword);
    }
    // The object draws with the material of this loop round, so it is removed before that material
    // goes out of scope.
    world->DestroyImmediate(o);
  }
}

TEST_F(GlRender, AMeshRebuiltEveryFrameUploadsWithoutAllocating) {
  // A water plane's kind of mesh: new vertices every frame, a name too long to sit in a string.
  Mesh plane("the water plane rebuilt every frame");
  plane.MarkDynamic();
  std::array<Vector3, 4> corners{Vector3{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  const std::array<std::uint32_t, 6> triangles{0, 1, 2, 0, 2, 3};
  plane.SetVertices(std::span<const Vector3>(corners));
  plane.SetTriangles(std::span<const std::uint32_t>(triangles));
  AddMeshObject("plane", plane, MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
  // Goes straight to the renderer, since RenderScreen would also read back a bitmap. The corner
  // shifts by up to 0.09, so each frame hands over vertices that differ from the last.
  auto frame = [&](int i) {
    corners[0].x = -1.0f - 0.01f * static_cast<float>(i % 10);
    plane.SetVertices(std::span<const Vector3>(corners));
    renderer->Render(*world);
  };
  for (int i = 0; i < 10; ++i) frame(i);  // the device's storage reaches its size
  // Only the difference counts, as the setup and the warm-up frames may allocate.
  const long before = orvane::bench::allocations.load();
  for (int i = 0; i < 30; ++i) frame(i);
  EXPECT_EQ(orvane::bench::allocations.load() - before, 0);
  EXPECT_EQ(device->stats().uploads, 1);
}

}  // namespace
}  // namespace engine::test
