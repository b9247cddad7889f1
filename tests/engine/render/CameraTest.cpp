// Camera projection and the conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct CameraCase {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
 protected:
  void SetUp() override {
    // Puts the middle of the screen at (400, 300), which the tests below use as the centre.
    world.input().SetScreen(800, 600, 96.0f);
    GameObject& o = world.CreateObject("camera");
    o.transform().SetPosition(GetParam().position);
    o.transform().SetEulerAngles(GetParam().euler);
    // The object in the world owns the component; this pointer is valid only while the world
    // lives.
    camera = &o.AddComponent<Camera>();
    camera->SetOrthographic(GetParam().orthographic);
  }
  World world;
  Camera* camera = nullptr;
};

TEST_P(CameraConversions, ScreenToWorldAndBackReturnsThePoint) {
  // The centre, two opposite corners and an uneven point. The z of a screen point is its distance
  // along the camera's forward axis, so the depth has to survive the round trip too.
  for (const Vector3& screen : {Vector3(400, 300, 10), Vector3(0, 0, 1), Vector3(799, 599, 50), Vector3(123, 456, 3.5f)}) {
    const Vector3 point = camera->ScreenToWorldPoint(screen);
    ExpectNear(camera->WorldToScreenPoint(point), screen, 2e-2f);
  }
  // The other direction, starting from world points and passing through the viewport, where the
  // screen spans 0 to 1.
  for (const Vector3& point : {Vector3(1, 2, 30), Vector3(-4, 0.5f, 12)}) {
    const Vector3 there = camera->WorldToViewportPoint(point);
    ExpectNear(camera->ViewportToWorldPoint(there), point, 1e-2f);
  }
}

TEST_P(CameraConversions, TheViewportCentreLiesOnTheForwardAxis) {
  const Transform& t = camera->transform();
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 7.0f}), t.position() + t.forward() * 7.0f);
  const CameraRay ray = camera->ScreenPointToRay({400, 300});
  ExpectNear(ray.direction, t.forward());
  // The ray starts on the near plane, not at the camera's position, in both projections.
  ExpectNear(ray.origin, t.position() + t.forward() * camera->nearClipPlane());
}

// The turned case uses three different angles, so a wrong rotation order or sign shows up. The
// last argument puts the case name into the test name.
INSTANTIATE_TEST_SUITE_P(Projections, CameraConversions,
                         ::testing::Values(CameraCase{"perspective", false, {0, 0, -10}, {0, 0, 0}},
                                           CameraCase{"perspective_turned", false, {3, 4, -2}, {20, 35, 10}},
                                           CameraCase{"orthographic", true, {1, 1, -5}, {0, -30, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Camera, PerspectiveMatchesTheFieldOfViewAndOrthographicTheSize) {
  World world;
  world.input().SetScreen(200, 100, 96.0f);
  GameObject& o = world.CreateObject("camera");
  Camera& c = o.AddComponent<Camera>();
  c.SetFieldOfView(90.0f);
  EXPECT_FLOAT_EQ(c.aspect(), 2.0f);
  // At 10 m a 90 degree view reaches 10 m up and 20 m to the side.
  const Vector3 topRight = c.ViewportToWorldPoint({1, 1, 10});
  EXPECT_NEAR(topRight.x, 20.0f, 1e-3f);
  EXPECT_NEAR(topRight.y, 10.0f, 1e-3f);
  // The way back: a point 10 m ahead and 10 m up lies on the top edge, so its viewport y is 1.
  EXPECT_NEAR(c.WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
  c.SetOrthographic(true);
  c.SetOrthographicSize(3.0f);
  // The orthographic size is half the height of the view: 3 up, and 3 * 2 = 6 to the side with an
  // aspect of 2. The depth of 4 has no part in it.
  EXPECT_NEAR(c.ViewportToWorldPoint({1, 1, 4}).y, 3.0f, 1e-4f);
  EXPECT_NEAR(c.ViewportToWorldPoint({1, 1, 4}).x, 6.0f, 1e-4f);
}

TEST(Camera, ARectAndATargetTextureSetThePixelRectangle) {
  World world;
  world.input().SetScreen(1000, 500, 96.0f);
  Camera& c = world.CreateObject("camera").AddComponent<Camera>();
  // The rect is in fractions of the target: x 0.5 and width 0.5 of 1000 pixels give 500 and 500,
  // with the full height of 500.
  c.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(c.pixelRect(), Rect(500, 0, 500, 500));
  // A point straight ahead lands in the middle of the rectangle, not of the screen: 500 + 500 / 2
  // = 750.
  EXPECT_NEAR(c.WorldToScreenPoint(c.transform().forward() * 5.0f).x, 750.0f, 1e-2f);
  RenderTexture target(64, 32);
  c.SetTargetTexture(&target);
  // The same fractions now apply to the 64 by 32 texture in place of the screen.
  EXPECT_EQ(c.pixelRect(), Rect(32, 0, 32, 32));
}

TEST(Camera, StackingMakesAnOverlayAndRefusesItself) {
  World world;
  Camera& base = world.CreateObject("main").AddComponent<Camera>();
  Camera& ui = world.CreateObject("ui").AddComponent<Camera>();
  base.AddToStack(ui);
  // Adding the same camera again changes nothing, so the single removal below empties the stack.
  base.AddToStack(ui);
  EXPECT_EQ(base.cameraStack().size(), 1u);
  EXPECT_EQ(ui.renderType(), CameraRenderType::Overlay);
  EXPECT_THROW(base.AddToStack(base), std::invalid_argument);
  base.RemoveFromStack(ui);
  EXPECT_TRUE(base.cameraStack().empty());
}

}  // namespace
}  // namespace engine
