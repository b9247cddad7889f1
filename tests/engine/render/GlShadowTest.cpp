// Shadows off screen: a box above a lit floor darkens the floor under it when the light casts
// shadows, and only then; casters are opaque renderers that cast; the pass costs one draw per
// batch of casters.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::test {
namespace {

class GlShadow : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    // Looking straight down at a white floor; the sun straight above.
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    RenderSettings::Current().ambientMode = AmbientMode::Flat;
    RenderSettings::Current().ambientSkyColor = Color(0.2f, 0.2f, 0.2f, 1);
    floor_ = Primitives::Plane(20, 20, 1);
    GameObject& f = AddMeshObject("floor", floor_, MakeMaterial("Lit", Color::White()), {0, 0, 0});
    f.GetComponent<MeshRenderer>()->SetShadowCasting(false);
    box = &AddMeshObject("box", cube, MakeMaterial("Lit", Color::White()), {0, 2, 0});
    box->transform().SetLocalScale({3, 1, 3});
    GameObject& s = world->CreateObject("sun");
    s.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    sun = &s.AddComponent<Light>();
    sun->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
  }

  /// The floor's brightness at a pixel.
  int FloorAt(const Bitmap& shot, int x, int y) const { return shot.At(x, y).r; }

  Mesh floor_;
  GameObject* box = nullptr;
  Light* sun = nullptr;
};

TEST_F(GlShadow, ABoxShadowsTheFloorUnderItOnlyWhenTheLightCastsShadows) {
  // The box hovers high and small in view: its shadow falls straight down around the centre.
  box->transform().SetPosition({0, 8, 0});
  box->transform().SetLocalScale({1, 0.2f, 1});
  struct Case {
    const char* name;
    bool lightShadows;
    bool casts;
    bool shadowed;
  };
  const Case cases[] = {
      {"the light casts shadows", true, true, true},
      {"the light casts none", false, true, false},
      {"the box casts none", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sun->SetShadows(c.lightShadows);
    box->GetComponent<MeshRenderer>()->SetShadowCasting(c.casts);

    camera->transform().SetPosition({3, 10, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    const Bitmap shot = RenderScreen();
    // The camera looks down at x = 3; the box is out of its view, its shadow at x = 0 in it.
    const Vector3 shadow = camera->WorldToViewportPoint({0, 0, 0});
    const Vector3 open = camera->WorldToViewportPoint({5.5f, 0, 0});
    const int under = FloorAt(shot, static_cast<int>(shadow.x * kSize), static_cast<int>(shadow.y * kSize));
    const int beside = FloorAt(shot, static_cast<int>(open.x * kSize), static_cast<int>(open.y * kSize));
    if (c.shadowed) {
      EXPECT_LT(under, beside - 60) << "under " << under << ", beside " << beside;
    } else {
      EXPECT_NEAR(under, beside, 4);
    }
  }
}

TEST_F(GlShadow, TheShadowPassDrawsDepthOnlyBeforeTheCameraPass) {
  sun->SetShadows(true);
  RenderScreen();
  const RenderFrame& frame = renderer->frame();
  ASSERT_GE(frame.passes.size(), 2u);
  EXPECT_TRUE(frame.passes[0].shadowCaster);
  EXPECT_EQ(frame.passes[0].drawCount, 1u) << "the box alone casts";
  EXPECT_TRUE(frame.lighting.shadows);
  EXPECT_FALSE(frame.passes[1].shadowCaster);
  sun->SetShadows(false);
  RenderScreen();
  EXPECT_FALSE(renderer->frame().passes[0].shadowCaster);
  EXPECT_FALSE(renderer->frame().lighting.shadows);
}

}  // namespace
}  // namespace engine::test
