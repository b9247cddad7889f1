// The runner drawn off screen with the jelly shader, from the front and from three quarters
// behind (the game's view): the body fills the middle of the frame, the visor reads dark against
// the jelly, and the pictures are left in the build folder (test-output/runner-*.png) for people.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/GltfClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "tests/golden/GoldenImage.h"

namespace {

using namespace engine;

// Width and height of the frame. The tests sample it at percentages of this size, for example 35%
// is row 56.
constexpr int kSize = 160;

// Builds a lit scene with one runner for each test, which then sets the fill level, calls Shoot
// and samples the returned bitmap.
class RunnerLook : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = OffscreenGlContext::Create(&why);
    // The skip returns from SetUp with the other members still null. TearDown runs all the same,
    // and resetting a null pointer does nothing.
    if (context == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be made here: " << why;
    device = std::make_unique<GlRenderDevice>(GlRenderDevice::Options{});
    renderer = std::make_unique<SceneRenderer>(*device);
    shaders = std::make_unique<ShaderLibrary>(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Shaders");
    model = std::make_unique<GltfModel>(GltfModel::Load(std::filesystem::path(ORVANE_BINARY_DIR) /
                                                        "generated-content/Models/Character/Runner.glb"));
    world = std::make_unique<World>();
    world->input().SetScreen(kSize, kSize, 96.0f);
    GameObject& light = world->CreateObject("light");
    light.transform().SetRotation(Quaternion::Euler(40, 30, 0));
    light.AddComponent<Light>();
    GameObject& c = world->CreateObject("camera");
    camera = &c.AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color{0.55f, 0.75f, 0.95f});
    camera->SetFieldOfView(35);
    // The materials are owned by the fixture and handed to the runner as raw pointers, so they
    // have to outlive the world.
    jelly = std::make_unique<Material>(shaders->Get("Jelly"), "Jelly");
    jelly->SetColor(Color{0.2f, 0.8f, 0.35f});
    jelly->SetColor("_FillColor", Color{0.2f, 0.8f, 0.35f});
    // These bounds belong to the material, while the level itself is the shader global
    // FillTreshhold, which the fill tests set before they shoot.
    jelly->SetFloat("_FillMinY", 0.0f);
    jelly->SetFloat("_FillMaxY", 1.1f);
    visor = std::make_unique<Material>(shaders->Get("Lit"), "Visor");
    root = &model->Instantiate(*world, {jelly.get(), visor.get()}, jelly.get());
  }
  // Users go before what they use: the world before its materials, the renderer before its device,
  // and the context after the device and shaders. The last two calls clear static state that would
  // otherwise carry over into the next test in this process.
  void TearDown() override {
    world.reset();
    jelly.reset();
    visor.reset();
    renderer.reset();
    device.reset();
    shaders.reset();
    context.reset();
    RenderSettings::Reset();
    ShaderGlobals::Reset();
  }

  // Aims at a point 0.55 above the ground, renders, then reads the frame back. The picture is
  // saved before the caller checks anything, so a failing test still leaves it behind.
  Bitmap Shoot(const Vector3& from, const std::string& name) {
    camera->transform().SetPosition(from);
    camera->transform().LookAt({0, 0.55f, 0});
    renderer->Render(*world);
    Bitmap b = device->ReadPixels(nullptr);
    b.WritePng(std::filesystem::path(ORVANE_BINARY_DIR) / "test-output" / ("runner-" + name + ".png"));
    return b;
  }

  static std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  }

  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<GltfModel> model;
  std::unique_ptr<World> world;
  std::unique_ptr<Material> jelly, visor;
  // Both point at objects owned by the world and dangle once TearDown has reset it.
  Camera* camera = nullptr;
  GameObject* root = nullptr;
};

TEST_F(RunnerLook, TheBodyFillsTheFrameAndTheVisorReadsDark) {
  ShaderGlobals::SetFloat("FillTreshhold", 1.0f);
  const Bitmap front = Shoot({0, 0.7f, 3.2f}, "front");
  const Color32 sky = front.At(4, 4);
  // The belly is sampled at a smaller y than the visor, so y grows upwards in the bitmap.
  const Color32 belly = front.At(kSize / 2, kSize * 35 / 100);
  const Color32 visorMiddle = front.At(kSize / 2, kSize * 63 / 100);
  EXPECT_GT(belly.g, belly.r + 40) << "the jelly is green";
  EXPECT_LT(visorMiddle.r + visorMiddle.g + visorMiddle.b, belly.r + belly.g + belly.b) << "the visor is darker than the body";
  // The clear colour also has more green than red, by 0.2 or about 51 of 255, so the green check
  // alone could pass on bare background. Differing from the corner pixel in blue rules that out.
  EXPECT_NE(belly.b, sky.b);
  Shoot({2.0f, 1.8f, -2.6f}, "behind");
}

// The fill rises inside the body in its colour: below the level the body is the fill colour,
// above it the pale empty jelly; kept as golden frames at 0, half and full.
TEST_F(RunnerLook, TheFillRisesInsideTheBodyInItsColour) {
  MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color{0.9f, 0.25f, 0.3f});
  block.SetColor("_FillColor", Color{0.9f, 0.25f, 0.3f});
  // The block overrides the colours for material 0, the jelly, on this renderer; the shared
  // material keeps its green.
  root->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>()->SetPropertyBlock(block, 0);
  struct Level {
    float fill;
    // Names both the saved picture and the golden file, so "fill-50" gives runner-fill-50.png and
    // golden/fill-50.png.
    const char* golden;
    bool bellyFilled, headFilled;
  };
  for (const Level& level : {Level{0.0f, "fill-0", false, false}, Level{0.5f, "fill-50", true, false}, Level{1.0f, "fill-100", true, true}}) {
    ShaderGlobals::SetFloat("FillTreshhold", level.fill);
    const Bitmap frame = Shoot({0, 0.7f, 3.2f}, level.golden);
    // Filled jelly is the saturated colour; empty jelly is paled towards white.
    auto filled = [](Color32 c) {
      // Saturation is the channel spread over the largest channel. The block's colour gives (0.9 -
      // 0.25) / 0.9 = 0.72, above the limit; mixed halfway with white it gives about 0.34, below
      // it. Black has no largest channel to divide by and counts as empty.
      const int most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
      return most > 0 && static_cast<float>(most - least) / static_cast<float>(most) > 0.45f;
    };
    EXPECT_EQ(filled(frame.At(kSize / 2, kSize * 30 / 100)), level.bellyFilled) << level.golden << " belly " << Show(frame.At(kSize / 2, kSize * 30 / 100));
    EXPECT_EQ(filled(frame.At(kSize / 2, kSize * 72 / 100)), level.headFilled) << level.golden << " head " << Show(frame.At(kSize / 2, kSize * 72 / 100));
    // The spot checks above still apply while golden files are being rewritten, so a wrong fill
    // cannot pass unnoticed then.
    EXPECT_TRUE(orvane::test::MatchesGolden(frame, std::string("tests/tools/chargen/golden/") + level.golden + ".png"));
  }
}

// Each pose: the clip sampled onto the reference skeleton, copied onto the soft one.
TEST_F(RunnerLook, ThePosesOfItsClips) {
  const auto clips = LoadGltfClips(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content/Models/Character/Runner.glb");
  struct Pose {
    const char* clip;
    float time;
  };
  for (const Pose& pose : {Pose{"Runner.Run", 0.0f}, Pose{"Runner.Flight", 0.3f}, Pose{"Runner.Win", 0.2f}, Pose{"Runner.Lose", 0.6f}}) {
    const AnimationClip* clip = nullptr;
    // Keeps the current value unless the name matches, so a missing clip leaves null for the
    // assertion below.
    for (const auto& c : clips) clip = c->name() == pose.clip ? c.get() : clip;
    ASSERT_NE(clip, nullptr) << pose.clip;
    const AnimationClip* list[] = {clip};
    AnimationBinding binding;
    binding.Bind(root->transform(), list);
    // A curve whose path finds no object under the root would be left unbound, and the pose would
    // silently lack that part.
    EXPECT_EQ(binding.unboundCurves(), 0u);
    binding.Begin();
    // Index 0 is the single clip in the list, taken at full weight.
    binding.Add(0, pose.time, 1.0f);
    binding.Apply();
    // The clips move the Ref. bones but the skin hangs on the soft ones, so without this copy the
    // picture would not show the pose. Local values are copied, so the order of the bones does not
    // matter.
    for (const char* bone : {"Hips", "Spine", "Chest", "Head", "Arm.L", "Arm.R", "Leg.L", "Foot.L", "Leg.R", "Foot.R"}) {
      Transform* soft = nullptr;
      Transform* ref = nullptr;
      // Walks the whole tree under the root with an explicit stack and finds both bones by name
      // alone, which relies on the names being unique.
      std::vector<Transform*> stack{&root->transform()};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == bone) soft = t;
        if (t->gameObject().name() == std::string("Ref.") + bone) ref = t;
        for (Transform* c : t->children()) stack.push_back(c);
      }
      ASSERT_TRUE(soft != nullptr && ref != nullptr) << bone;
      soft->SetLocalPosition(ref->localPosition());
      soft->SetLocalRotation(ref->localRotation());
    }
    // No pixels are checked here; the test's conditions are that the clips exist, bind fully and
    // find both skeletons.
    Shoot({2.4f, 1.0f, 2.4f}, std::string("pose-") + pose.clip);
  }
}

}  // namespace
