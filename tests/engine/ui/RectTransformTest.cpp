// Layout of RectTransforms: anchors, pivot, size delta and offsets against the parent's
// rectangle; re-layout on changes and re-parenting; the transform's spaces.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void ExpectRect(const Rect& expected, const Rect& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
  EXPECT_NEAR(expected.width, actual.width, 1e-3f) << what;
  EXPECT_NEAR(expected.height, actual.height, 1e-3f) << what;
}

// A root of 400 x 200 with its pivot in the centre: its rectangle is (-200, -100, 400, 200) and
// canvas space is that moved by (200, 100).
struct Layout : ::testing::Test {
  World world;
  RectTransform& parent = CreateUIObject(world, "Parent");
  Layout() { parent.SetSizeDelta({400.0f, 200.0f}); }
};

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;          // local, relative to the pivot
  Rect rectInParent;  // in the parent's space
};

TEST_F(Layout, AnchorsPivotAndSizeGiveTheRectangle) {
  const LayoutCase cases[] = {
      // Both anchors at the centre: sizeDelta is the size, anchoredPosition the offset.
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {-50, -25, 100, 50}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, {-50, -25, 100, 50}, {-20, -35, 100, 50}},
      // Lower-left anchor and pivot: offset from the parent's lower-left corner.
      {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -80, 100, 50}},
      // Upper-right anchor and pivot, inset by 5.
      {"upper right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-50, -50, 50, 50}, {145, 45, 50, 50}},
      // Stretched both ways: sizeDelta is the size relative to the parent's (margins of 10 and 5).
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {-190, -95, 380, 190}},
      // A top bar: stretched horizontally, 40 high, hanging from the top edge.
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-200, -40, 400, 40}, {-200, 60, 400, 40}},
      // Anchors as fractions: the left half's lower half... of the middle half horizontally.
      {"fractional", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 100}, {-100, -100, 200, 100}},
      // An off-centre pivot places the rectangle around it.
      {"pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.8f}, {0, 0}, {100, 100}, {-20, -80, 100, 100}, {-20, -80, 100, 100}},
  };
  for (const LayoutCase& c : cases) {
    RectTransform& rt = CreateUIObject(world, c.name, &parent);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(c.rect, rt.rect(), c.name);
    ExpectRect(c.rectInParent, rt.rectInParent(), c.name);
    const Rect& p = c.rectInParent;
    ExpectRect({p.x + 200.0f, p.y + 100.0f, p.width, p.height}, rt.canvasRect(), c.name);
    EXPECT_EQ(c.anchoredPosition, rt.anchoredPosition()) << c.name;
  }
}

TEST_F(Layout, OffsetsAreMarginsToTheAnchors) {
  RectTransform& rt = CreateUIObject(world, "Panel", &parent);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({-20, -10});
  EXPECT_EQ(Vector2(10, 5), rt.offsetMin());
  EXPECT_EQ(Vector2(-10, -5), rt.offsetMax());

  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  ExpectRect({-190, -80, 360, 140}, rt.rectInParent(), "after setting offsets");
  EXPECT_EQ(Vector2(10, 20), rt.offsetMin());
  EXPECT_EQ(Vector2(-30, -40), rt.offsetMax());
}

TEST_F(Layout, SizeWithCurrentAnchorsKeepsTheAnchors) {
  RectTransform& rt = CreateUIObject(world, "Bar", &parent);
  rt.SetAnchors({0, 0}, {0.5f, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150.0f);
  EXPECT_FLOAT_EQ(150.0f, rt.size().x);
  EXPECT_FLOAT_EQ(200.0f, rt.size().y);
  EXPECT_EQ(Vector2(0, 0), rt.anchorMin());
  EXPECT_EQ(Vector2(0.5f, 1), rt.anchorMax());
}

TEST_F(Layout, ChildrenFollowWhenTheParentResizes) {
  RectTransform& stretched = CreateUIObject(world, "Stretched", &parent);
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeDelta({0, 0});
  RectTransform& corner = CreateUIObject(world, "Corner", &stretched);
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({20, 20});

  parent.SetSizeDelta({600.0f, 300.0f});
  ExpectRect({-300, -150, 600, 300}, stretched.rectInParent(), "stretched");
  ExpectRect({280, 130, 20, 20}, corner.rectInParent(), "corner stays in the corner");
  EXPECT_EQ(Vector2(0, 0), corner.anchoredPosition());

  // Moving the parent's pivot moves what is anchored to its rectangle.
  parent.SetPivot({0, 0});
  ExpectRect({0, 0, 600, 300}, stretched.rectInParent(), "stretched, pivot at the corner");
  ExpectRect({580, 280, 20, 20}, corner.canvasRect(), "corner in canvas space");
}

TEST_F(Layout, TransformPositionSettersMoveTheAnchoredPosition) {
  RectTransform& rt = CreateUIObject(world, "Box", &parent);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetLocalPosition({-150.0f, -60.0f, 3.0f});
  EXPECT_EQ(Vector2(50, 40), rt.anchoredPosition());
  EXPECT_EQ(Vector3(50, 40, 3), rt.anchoredPosition3D());
  rt.SetAnchoredPosition3D({1, 2, 5});
  EXPECT_EQ(Vector3(-199, -98, 5), rt.localPosition());
}

TEST_F(Layout, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
  RectTransform& other = CreateUIObject(world, "Other");
  other.SetSizeDelta({200.0f, 100.0f});
  other.SetAnchoredPosition({1000.0f, 0.0f});
  RectTransform& rt = CreateUIObject(world, "Box", &parent);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({10, 10});
  rt.SetAnchoredPosition({10, 10});

  // Local values kept: the same place relative to the new parent's lower-left corner.
  rt.SetParent(&other, false);
  EXPECT_EQ(Vector2(10, 10), rt.anchoredPosition());
  ExpectRect({-90, -40, 10, 10}, rt.rectInParent(), "under the other parent");
  EXPECT_EQ(Vector3(910, -40, 0), rt.position());

  // World pose kept: the anchored position is whatever puts it there.
  rt.SetParent(&parent, true);
  EXPECT_EQ(Vector3(910, -40, 0), rt.position());
  EXPECT_EQ(Vector2(1110, 60), rt.anchoredPosition());
}

TEST_F(Layout, CornersFollowRotationAndScale) {
  // 100 x 50 in the parent's centre, turned a quarter about z and doubled: 100 wide, 200 high.
  RectTransform& rt = CreateUIObject(world, "Box", &parent);
  rt.SetSizeDelta({100, 50});
  rt.SetLocalEulerAngles({0, 0, 90});
  rt.SetLocalScale({2, 2, 1});
  ExpectRect({150, 0, 100, 200}, rt.canvasRect(), "canvas bounds");

  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  Vector3 local[4];
  rt.GetLocalCorners(local);
  for (int i = 0; i < 4; ++i) {
    Vector2 back;
    ASSERT_TRUE(rt.WorldPointToLocal({corners[i].x, corners[i].y}, back));
    EXPECT_NEAR(local[i].x, back.x, 1e-3f);
    EXPECT_NEAR(local[i].y, back.y, 1e-3f);
  }
  EXPECT_TRUE(rt.ContainsWorldPoint({0.0f, 90.0f}));
  EXPECT_FALSE(rt.ContainsWorldPoint({90.0f, 0.0f}));

  // Seen edge-on, the plane has no point under the pointer.
  rt.SetLocalEulerAngles({0, 90, 0});
  Vector2 ignored;
  EXPECT_FALSE(rt.WorldPointToLocal({0.0f, 0.0f}, ignored));
}

TEST(RectTransformCreation, CreateObjectTakesATransformSubclass) {
  World world;
  GameObject& ui = world.CreateObject("UI", nullptr, std::make_unique<RectTransform>());
  EXPECT_NE(nullptr, dynamic_cast<RectTransform*>(&ui.transform()));
  EXPECT_EQ(&ui.transform(), ui.GetComponent<Transform>());
  EXPECT_THROW(world.CreateObject("None", nullptr, nullptr), std::invalid_argument);

  // Made directly under a parent, the child is laid out at the latest by ForceUpdateLayout.
  auto& parent = static_cast<RectTransform&>(ui.transform());
  parent.SetSizeDelta({100, 100});
  GameObject& child = world.CreateObject("Child", &parent, std::make_unique<RectTransform>());
  auto& rt = static_cast<RectTransform&>(child.transform());
  rt.SetAnchors({0, 0}, {0, 0});
  rt.ForceUpdateLayout();
  EXPECT_EQ(Vector2(0, 0), rt.anchoredPosition());
  EXPECT_EQ(Vector3(-50, -50, 0), rt.localPosition());
}

TEST(RectTransformCreation, PlainParentsGiveAZeroRectangle) {
  World world;
  GameObject& plain = world.CreateObject("Plain");
  plain.transform().SetPosition({5, 5, 5});
  RectTransform& rt = CreateUIObject(world, "Box", &plain.transform());
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({30, 20});
  EXPECT_EQ(Vector2(30, 20), rt.size());
  EXPECT_EQ(nullptr, rt.parentRect());
  EXPECT_EQ(&rt, &rt.canvasRoot());
}

}  // namespace
}  // namespace engine
