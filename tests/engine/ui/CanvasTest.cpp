// Canvas scaling to the screen, the driven root rectangle, the safe area, sorting and the
// canvas groups' combined values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// One row of the scaling table. A match of 0 follows the width and 1 the height; expected is the
// resulting number of screen pixels per canvas unit.
struct ScaleCase {
  const char* name;
  CanvasScaleMode mode;
  Vector2 screen, reference;
  float match, expected;
};

TEST(CanvasScale, FollowsTheScreenAndTheMatch) {
  const Vector2 portraitPhone{1080, 1920};
  const Vector2 desktop{1920, 1080};
  const Vector2 design{1080, 1920};
  // The width factor is screen width over design width, and likewise for the height. For the phone
  // with the smaller design both are 1.5 (1080 / 720 and 1920 / 1280), so the match makes no
  // difference there. For the tablet they are about 1.42 and 1.07, and halfway gives the square
  // root of their product, about 1.23.
  const ScaleCase cases[] = {
      {"phone at the design size", CanvasScaleMode::ScaleWithScreenSize, portraitPhone, design, 0.5f, 1.0f},
      {"phone, smaller design, width", CanvasScaleMode::ScaleWithScreenSize, portraitPhone, {720, 1280}, 0.0f, 1.5f},
      {"phone, smaller design, height", CanvasScaleMode::ScaleWithScreenSize, portraitPhone, {720, 1280}, 1.0f, 1.5f},
      // A landscape desktop against a portrait design: the width grows, the height shrinks.
      {"desktop, match width", CanvasScaleMode::ScaleWithScreenSize, desktop, design, 0.0f, 1920.0f / 1080.0f},
      {"desktop, match height", CanvasScaleMode::ScaleWithScreenSize, desktop, design, 1.0f, 1080.0f / 1920.0f},
      // Halfway in logarithms: the two factors cancel.
      {"desktop, halfway", CanvasScaleMode::ScaleWithScreenSize, desktop, design, 0.5f, 1.0f},
      {"tablet, halfway", CanvasScaleMode::ScaleWithScreenSize, {1536, 2048}, design, 0.5f,
       std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))},
      {"constant", CanvasScaleMode::ConstantPixelSize, desktop, design, 0.5f, 2.0f},
  };
  for (const ScaleCase& c : cases) {
    // The constant factor 2 is passed in each case, but only the ConstantPixelSize row may return
    // it, whatever its screen and reference are.
    EXPECT_NEAR(c.expected, Canvas::ComputeScaleFactor(c.mode, c.screen, c.reference, c.match, 2.0f), 1e-4f) << c.name;
  }
}

// The canvas goes onto an object that already has a RectTransform, as AddComponent<Canvas> throws
// without one. The members therefore have to stay in this order.
struct CanvasFixture : ::testing::Test {
  World world;
  RectTransform& root = CreateUIObject(world, "Canvas");
  Canvas& canvas = root.gameObject().AddComponent<Canvas>();

  // Refreshes the canvas directly, so a test sees the new size without running a frame.
  void Screen(int w, int h) {
    world.input().SetScreen(w, h, 160.0f);
    canvas.Refresh(world.input());
  }
};

TEST_F(CanvasFixture, DesktopMatchingHeightCoversTheScreenInDesignUnits) {
  canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetMatchWidthOrHeight(1.0f);
  Screen(1920, 1080);

  // The scale is 0.5625, so the 1920 pixel width becomes about 3413 units, while the 1080 pixel
  // height becomes the 1920 of the design.
  const float s = 1080.0f / 1920.0f;
  EXPECT_NEAR(s, canvas.scaleFactor(), 1e-6f);
  EXPECT_NEAR(1920.0f, canvas.canvasRect().height, 1e-3f);  // the design height
  EXPECT_NEAR(1920.0f / s, canvas.canvasRect().width, 1e-2f);
  // No test code sizes the root: the canvas drives its rectangle from the screen.
  EXPECT_EQ(Vector2(1920.0f / s, 1920.0f), root.size());

  // A stretched child covers the screen: world space is pixels.
  RectTransform& full = CreateUIObject(world, "Full", &root);
  full.SetAnchors({0, 0}, {1, 1});
  full.SetSizeDelta({0, 0});
  Vector3 c[4];
  // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards.
  full.GetWorldCorners(c);
  EXPECT_NEAR(0.0f, c[0].x, 1e-2f);
  EXPECT_NEAR(0.0f, c[0].y, 1e-2f);
  EXPECT_NEAR(1920.0f, c[2].x, 1e-2f);
  EXPECT_NEAR(1080.0f, c[2].y, 1e-2f);
  // A 100-unit box is 100 * s pixels on screen.
  RectTransform& box = CreateUIObject(world, "Box", &root);
  box.GetWorldCorners(c);
  EXPECT_NEAR(100.0f * s, c[2].x - c[0].x, 1e-3f);
  // 50 units are 28.125 pixels, and the conversion back must return to 50.
  EXPECT_EQ(Vector2(50, 50) * s, canvas.CanvasToScreen({50, 50}));
  EXPECT_EQ(Vector2(50, 50), canvas.ScreenToCanvas(Vector2(50, 50) * s));
}

TEST_F(CanvasFixture, TurningThePhoneReLaysTheTree) {
  canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetMatchWidthOrHeight(0.0f);
  Screen(1080, 1920);
  RectTransform& bar = CreateUIObject(world, "Bar", &root);
  // Anchored along the top edge and hung from it by the pivot. A width delta of 0 makes the bar as
  // wide as its parent.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 100});
  EXPECT_NEAR(1920.0f, bar.canvasRect().yMax(), 1e-3f);

  // The scale becomes about 1.78 and the canvas 1080 by 607.5 units. The bar itself is not touched
  // again, so its new place must come from the change to the root's rectangle.
  Screen(1920, 1080);  // width matched: 1920 px are 1080 units
  EXPECT_NEAR(1920.0f / 1080.0f, canvas.scaleFactor(), 1e-5f);
  EXPECT_NEAR(1080.0f, bar.canvasRect().width, 1e-2f);
  EXPECT_NEAR(canvas.canvasRect().height, bar.canvasRect().yMax(), 1e-2f);
  Vector3 c[4];
  bar.GetWorldCorners(c);
  // Corner 1 is the top left: 607.5 units times the scale is 1080 pixels.
  EXPECT_NEAR(1080.0f, c[1].y, 1e-2f);  // still at the top of the screen
}

TEST_F(CanvasFixture, SafeAreaInCanvasUnitsAndAsAnchors) {
  canvas.SetConstantScaleFactor(2.0f);
  world.input().SetScreen(1080, 1920, 160.0f);
  // The rectangle starts 60 pixels up and is 1760 high, which leaves 100 free at the top of the
  // 1920.
  world.input().SetSafeArea({0, 60, 1080, 1760});  // a notch above, a bar below
  canvas.Refresh(world.input());
  const Rect safe = canvas.safeArea();
  // Pixels divided by the scale of 2.
  EXPECT_EQ(Rect(0, 30, 540, 880), safe);

  RectTransform& panel = CreateUIObject(world, "Safe", &root);
  // Once fitted, the panel's corners in pixels match the safe area: y from 60 to 60 + 1760 = 1820.
  canvas.FitToSafeArea(panel);
  Vector3 c[4];
  panel.GetWorldCorners(c);
  EXPECT_NEAR(60.0f, c[0].y, 1e-3f);
  EXPECT_NEAR(1820.0f, c[2].y, 1e-3f);
  EXPECT_NEAR(1080.0f, c[2].x, 1e-3f);
}

TEST_F(CanvasFixture, ASafeAreaComponentKeepsItsRectangleOnTheSafeAreaAsItChanges) {
  canvas.SetConstantScaleFactor(2.0f);
  world.input().SetScreen(1080, 1920, 160.0f);
  world.input().SetSafeArea({0, 60, 1080, 1760});
  canvas.Refresh(world.input());
  RectTransform& panel = CreateUIObject(world, "Safe", &root);
  panel.gameObject().AddComponent<SafeArea>();
  // A child pinned to the panel's top right corner, to check that a change of the safe area
  // reaches the panel's children as well.
  RectTransform& topRight = CreateUIObject(world, "Counter", &panel);
  topRight.SetAnchors({1, 1}, {1, 1});
  topRight.SetPivot({1, 1});
  topRight.SetSizeDelta({100, 50});
  const struct {
    const char* what;
    int width, height;
    Rect safe;
  } cases[] = {
      {"a notch and a home indicator", 1080, 1920, {0, 60, 1080, 1760}},
      {"the insets change (rotation)", 1080, 1920, {40, 0, 1000, 1920}},
      {"the screen resizes", 720, 1280, {0, 30, 720, 1170}},
  };
  // The first case repeats the values set up above and so checks the initial fit. The others
  // change the insets, then the screen size as well.
  for (const auto& c : cases) {
    world.input().SetScreen(c.width, c.height, 160.0f);
    world.input().SetSafeArea(c.safe);
    // The canvas takes in the new screen first; the frame after it then gives the SafeArea
    // component its chance to refit the panel.
    canvas.Refresh(world.input());
    world.RunFrame(1.0f / 60.0f);
    Vector3 corners[4];
    panel.GetWorldCorners(corners);
    EXPECT_NEAR(c.safe.xMin(), corners[0].x, 1e-2f) << c.what;
    EXPECT_NEAR(c.safe.yMin(), corners[0].y, 1e-2f) << c.what;
    EXPECT_NEAR(c.safe.xMax(), corners[2].x, 1e-2f) << c.what;
    EXPECT_NEAR(c.safe.yMax(), corners[2].y, 1e-2f) << c.what;
    topRight.GetWorldCorners(corners);
    EXPECT_NEAR(c.safe.yMax(), corners[2].y, 1e-2f) << c.what << ": the counter's top sits under the notch";
    EXPECT_NEAR(c.safe.xMax(), corners[2].x, 1e-2f) << c.what;
  }
}

TEST_F(CanvasFixture, RejectsSettingsThatCannotScale) {
  // A reference side is a divisor when the scale is computed, so zero must be refused.
  EXPECT_THROW(canvas.SetReferenceResolution({0, 1920}), std::invalid_argument);
  EXPECT_THROW(canvas.SetConstantScaleFactor(0.0f), std::invalid_argument);
  EXPECT_THROW(canvas.SetReferencePixelsPerUnit(-1.0f), std::invalid_argument);
  // An out-of-range match is clamped rather than refused: 3 becomes 1.
  canvas.SetMatchWidthOrHeight(3.0f);
  EXPECT_EQ(1.0f, canvas.matchWidthOrHeight());
  // A canvas needs a RectTransform.
  GameObject& plain = world.CreateObject("Plain");
  EXPECT_THROW(plain.AddComponent<Canvas>(), std::logic_error);
}

TEST(CanvasSorting, RootCanvasesBySortingOrderThenHierarchy) {
  World world;
  auto make = [&](const char* name, int order) -> Canvas& {
    Canvas& c = CreateUIObject(world, name).gameObject().AddComponent<Canvas>();
    c.SetSortingOrder(order);
    return c;
  };
  // Created first but sorted last, so the test can tell sorting order from creation order. The tie
  // between A and B at 0 is left to the hierarchy.
  Canvas& popups = make("Popups", 10);
  Canvas& a = make("A", 0);
  Canvas& b = make("B", 0);
  Canvas& disabled = make("Disabled", 5);
  // Its order of 5 would place it between B and Popups if disabled canvases were collected.
  disabled.SetEnabled(false);
  // A nested canvas is not a root.
  RectTransform& nestedRt = CreateUIObject(world, "Nested", &a.rectTransform());
  Canvas& nested = nestedRt.gameObject().AddComponent<Canvas>();

  std::vector<Canvas*> out;
  Canvas::CollectRootCanvases(world, out);
  EXPECT_EQ((std::vector<Canvas*>{&a, &b, &popups}), out);

  b.transform().SetAsFirstSibling();
  // The vector still holds the earlier result. The exact comparison requires the call to replace
  // its contents rather than append to them.
  Canvas::CollectRootCanvases(world, out);
  EXPECT_EQ((std::vector<Canvas*>{&b, &a, &popups}), out);

  // Nested: the parent's order, unless it overrides it.
  EXPECT_FALSE(nested.isRootCanvas());
  EXPECT_EQ(&a, &nested.rootCanvas());
  a.SetSortingOrder(3);
  // Read from the parent at the time of asking, so a change made after the nested canvas was
  // created still shows.
  EXPECT_EQ(3, nested.effectiveSortingOrder());
  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(7);
  EXPECT_EQ(7, nested.effectiveSortingOrder());

  // Another world's canvases are not this world's.
  World other(World::Detached{});
  CreateUIObject(other, "Elsewhere").gameObject().AddComponent<Canvas>();
  Canvas::CollectRootCanvases(world, out);
  // Still the three roots of the first world. The canvas in the other world would have made four.
  EXPECT_EQ(3u, out.size());
}

TEST(CanvasGroups, AlphaMultipliesAndFlagsCombineDownTheHierarchy) {
  World world;
  RectTransform& outer = CreateUIObject(world, "Outer");
  RectTransform& middle = CreateUIObject(world, "Middle", &outer);
  RectTransform& inner = CreateUIObject(world, "Inner", &middle);
  CanvasGroup& g1 = outer.gameObject().AddComponent<CanvasGroup>();
  CanvasGroup& g2 = middle.gameObject().AddComponent<CanvasGroup>();
  g1.SetAlpha(0.5f);
  g2.SetAlpha(0.5f);
  g2.SetInteractable(false);

  // The inner object has no group of its own, so the result comes from its ancestors: 0.5 * 0.5 =
  // 0.25. One group turning a flag off is enough to turn it off below.
  CanvasGroupState s = CanvasGroup::Resolve(inner.gameObject());
  EXPECT_FLOAT_EQ(0.25f, s.alpha);
  EXPECT_FALSE(s.interactable);
  EXPECT_TRUE(s.blocksRaycasts);

  g1.SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::Resolve(inner.gameObject()).blocksRaycasts);
  // A group that ignores its parents starts afresh.
  g2.SetIgnoreParentGroups(true);
  s = CanvasGroup::Resolve(inner.gameObject());
  // Only the middle group's own 0.5 counts now. The outer group's blocked raycasts no longer
  // apply, while the middle one's own interactable flag still does.
  EXPECT_FLOAT_EQ(0.5f, s.alpha);
  EXPECT_TRUE(s.blocksRaycasts);
  EXPECT_FALSE(s.interactable);
  // A disabled group does not count.
  g2.SetEnabled(false);
  s = CanvasGroup::Resolve(inner.gameObject());
  // The alpha is again 0.5, but this time from the outer group. The raycast flag tells the two
  // cases apart: it is off again, so disabling the middle group also disables its ignoring of
  // parents.
  EXPECT_FLOAT_EQ(0.5f, s.alpha);
  EXPECT_FALSE(s.blocksRaycasts);
  // Apply is the same rule one group at a time.
  g2.SetEnabled(true);
  // Applied from the outermost group inwards, starting from a default state. The middle group
  // still ignores its parents, so it discards what the outer one produced.
  const CanvasGroupState applied = g2.Apply(g1.Apply(CanvasGroupState{}));
  EXPECT_FLOAT_EQ(0.5f, applied.alpha);
  EXPECT_TRUE(applied.blocksRaycasts);
  // Alpha is clamped to at most 1.
  g1.SetAlpha(7.0f);
  EXPECT_EQ(1.0f, g1.alpha());
}

}  // namespace
}  // namespace engine
