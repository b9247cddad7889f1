// Which graphic the pointer hits: hierarchy order, sorting order, canvas groups, inactive and
// disabled graphics, and the draw order the renderer gets.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGraphicList.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

class Raycast : public UIFixture {
 protected:
  // The name of the object hit at (x, y), "" for none.
  std::string HitAt(float x, float y) {
    list.Build(world);
    const UIGraphicEntry* e = list.Raycast({x, y});
    return e != nullptr ? e->graphic->gameObject().name() : "";
  }
  UIGraphicList list;
};

TEST_F(Raycast, LaterSiblingsAndDeeperChildrenAreOnTop) {
  Image& back = AddImage("Back", 0, 0, 200, 200);
  AddImage("Front", 100, 100, 200, 200);
  AddImage("Child", 10, 10, 30, 30, &AddImage("Holder", 500, 500, 100, 100).rectTransform());
  AddImage("Sibling after the holder", 560, 560, 100, 100);

  EXPECT_EQ("Back", HitAt(50, 50));
  EXPECT_EQ("Front", HitAt(150, 150));  // overlap: the later sibling
  EXPECT_EQ("Front", HitAt(250, 250));
  EXPECT_EQ("", HitAt(350, 350));
  EXPECT_EQ("Child", HitAt(520, 520));  // the child above its parent
  EXPECT_EQ("Holder", HitAt(505, 505));
  EXPECT_EQ("Sibling after the holder", HitAt(580, 580));

  // Moving the back one to the end puts it on top.
  back.transform().SetAsLastSibling();
  EXPECT_EQ("Back", HitAt(150, 150));
}

TEST_F(Raycast, EdgesIncludeTheMinimumAndExcludeTheMaximum) {
  AddImage("Box", 100, 100, 50, 50);
  EXPECT_EQ("Box", HitAt(100, 100));
  EXPECT_EQ("Box", HitAt(149.9f, 149.9f));
  EXPECT_EQ("", HitAt(150, 120));
  EXPECT_EQ("", HitAt(99.9f, 120));
}

TEST_F(Raycast, HigherSortingOrderWinsOverHierarchy) {
  AddImage("Base", 0, 0, 500, 500);
  // A later root canvas with a lower order lies below the first one.
  RectTransform& lowRt = CreateUIObject(world, "Low");
  Canvas& low = lowRt.gameObject().AddComponent<Canvas>();
  low.SetSortingOrder(-1);
  AddImage("Under", 0, 0, 500, 500, &lowRt);
  EXPECT_EQ("Base", HitAt(10, 10));
  low.SetSortingOrder(1);
  EXPECT_EQ("Under", HitAt(10, 10));

  // A nested canvas that overrides sorting lifts its subtree above later siblings.
  low.SetSortingOrder(-1);
  RectTransform& popup = Box("Popup", 0, 0, 300, 300);
  Canvas& nested = popup.gameObject().AddComponent<Canvas>();
  AddImage("Popup image", 0, 0, 300, 300, &popup);
  AddImage("Later", 0, 0, 400, 400);
  EXPECT_EQ("Later", HitAt(10, 10));
  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(5);
  EXPECT_EQ("Popup image", HitAt(10, 10));
  EXPECT_EQ("Later", HitAt(350, 350));
}

TEST_F(Raycast, GroupsInactiveAndDisabledGraphicsLetThePointerThrough) {
  AddImage("Below", 0, 0, 500, 500);
  Image& above = AddImage("Above", 0, 0, 500, 500);
  EXPECT_EQ("Above", HitAt(10, 10));

  above.SetRaycastTarget(false);
  EXPECT_EQ("Below", HitAt(10, 10));
  above.SetRaycastTarget(true);

  above.SetEnabled(false);
  EXPECT_EQ("Below", HitAt(10, 10));
  above.SetEnabled(true);

  above.gameObject().SetActive(false);
  EXPECT_EQ("Below", HitAt(10, 10));
  above.gameObject().SetActive(true);

  // A group that lets raycasts through covers its whole subtree; its alpha does not matter.
  RectTransform& panel = Box("Panel", 0, 0, 500, 500);
  AddImage("In the panel", 0, 0, 500, 500, &panel);
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.0f);
  EXPECT_EQ("In the panel", HitAt(10, 10));
  group.SetBlocksRaycasts(false);
  EXPECT_EQ("Above", HitAt(10, 10));
  // A group below that ignores its parents takes raycasts again.
  RectTransform& inner = Box("Inner", 0, 0, 100, 100, &panel);
  inner.gameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
  AddImage("Inner image", 0, 0, 100, 100, &inner);
  EXPECT_EQ("Inner image", HitAt(10, 10));
  EXPECT_EQ("Above", HitAt(200, 200));

  // Destroyed objects are gone for the pointer.
  world.Destroy(panel.gameObject());
  world.Destroy(above.gameObject());
  EXPECT_EQ("Below", HitAt(10, 10));
}

TEST_F(Raycast, ScaledAndRotatedGraphicsAreHitWhereTheyAreDrawn) {
  Image& image = AddImage("Turned", 400, 400, 200, 100);
  image.rectTransform().SetPivot({0.5f, 0.5f});  // about its centre, now at (400, 400)
  image.rectTransform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ("Turned", HitAt(400, 490));  // 200 long upright
  EXPECT_EQ("", HitAt(490, 400));
  image.rectTransform().SetLocalEulerAngles({0, 0, 0});
  image.rectTransform().SetLocalScale({0.5f, 0.5f, 1});  // a pressed button's shrink
  EXPECT_EQ("Turned", HitAt(449, 400));
  EXPECT_EQ("", HitAt(460, 400));
}

TEST_F(Raycast, CanvasScaleMapsPixelsToCanvasUnits) {
  canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({540, 960});  // half the screen: 2 px per unit
  AddImage("Box", 100, 100, 50, 50);
  EXPECT_EQ("Box", HitAt(210, 210));
  EXPECT_EQ("", HitAt(120, 120));
}

TEST_F(Raycast, EntriesCarryTheDrawOrderAndGroupAlpha) {
  RectTransform& panel = Box("Panel", 0, 0, 500, 500);
  panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  AddImage("A", 0, 0, 10, 10, &panel);
  AddImage("B", 0, 0, 10, 10);
  list.Build(world);
  ASSERT_EQ(2u, list.entries().size());
  EXPECT_EQ("A", list.entries()[0].graphic->gameObject().name());
  EXPECT_FLOAT_EQ(0.5f, list.entries()[0].groups.alpha);
  EXPECT_EQ("B", list.entries()[1].graphic->gameObject().name());
  EXPECT_FLOAT_EQ(1.0f, list.entries()[1].groups.alpha);
  EXPECT_EQ(canvas, list.entries()[1].canvas);
  EXPECT_EQ(Rect(0, 0, 10, 10), list.entries()[1].worldBounds);
  ASSERT_EQ(1u, list.canvases().size());
}

}  // namespace
}  // namespace engine::test
