// Sprites and texts placed in the world, off screen on GL: where they land, what hides them,
// which camera draws them and in which order.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "engine/uirender/WorldGraphicsRenderer.h"
#include "tests/engine/uirender/UIRenderFixture.h"

namespace engine::test {
namespace {

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kBlack{0, 0, 0, 255};

class GlWorldGraphics : public UIRenderFixture {
 protected:
  GlWorldGraphics() : UIRenderFixture(64, 64, true) {}

  void SetUp() override {
    UIRenderFixture::SetUp();
    // A skip in the base SetUp leaves only that function, so this one has to stop by itself before
    // it uses the world. The test body then does not run, but TearDown does.
    if (IsSkipped()) return;
    graphics = std::make_unique<WorldGraphicsRenderer>(*world, ContentShaders().Get("UI"), ContentFonts());
    graphics->Attach();
    // One world unit square, pivot in the middle, on a white texture.
    square.name = "square";
    square.texture = "white";
    square.textureSize = {100, 100};
    // The rectangle of 100 pixels makes one unit at the sprite's default pixels per unit.
    square.rect = {0, 0, 100, 100};
  }

  void TearDown() override {
    // The renderer was built on the world, so it goes before the base class takes the fixture
    // down. After a skipped SetUp it is null and reset does nothing.
    graphics.reset();
    UIRenderFixture::TearDown();
  }

  SpriteRenderer& AddSprite(const char* name, const Vector3& at, const Color& color, float scale = 1.0f) {
    GameObject& o = world->CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale({scale, scale, scale});
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    // Sprites made here share the fixture's square by address, so a test that wants another
    // texture or size changes the square before it takes a shot.
    s.SetSprite(&square);
    s.SetColor(color);
    return s;
  }

  TextMesh& AddLabel(const char* name, const Vector3& at, const char* text, TextAnchor anchor) {
    GameObject& o = world->CreateObject(name);
    o.transform().SetPosition(at);
    TextMesh& t = o.AddComponent<TextMesh>();
    t.SetText(text);
    t.SetFontSize(32);
    t.SetCharacterSize(0.05f);  // 1.6 units tall
    t.SetAnchor(anchor);
    t.SetColor(Color(1, 1, 0, 1));
    return t;
  }

  /// The screen pixel of a world point.
  Vector2 Pixel(const Vector3& point) const {
    // Viewport coordinates run from 0 to 1 across the view, so multiplying by the size gives
    // pixels. The world origin is at (0.5, 0.5), which becomes (32, 32), the point many tests
    // read.
    const Vector3 v = camera->WorldToViewportPoint(point);
    return {v.x * static_cast<float>(width_), v.y * static_cast<float>(height_)};
  }

  void AddRedCube(const Vector3& at) {
    // The cube keeps its size of one unit. As mesh and material are members handed over by
    // address, a test calls this once at most.
    cube = Primitives::Cube();
    red = std::make_unique<Material>(ContentShaders().Get("Unlit"), "red");
    red->SetColor(Color::Red());
    GameObject& o = world->CreateObject("cube");
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>().SetSharedMesh(&cube);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(red.get());
  }

  std::unique_ptr<WorldGraphicsRenderer> graphics;
  Sprite square;
  Mesh cube;
  std::unique_ptr<Material> red;
};

TEST_F(GlWorldGraphics, ASpriteCoversItsWorldRectangleInItsColour) {
  struct Case {
    const char* name;
    Vector3 at;
    float scale;
  };
  const Case cases[] = {
      {"one unit at the origin", {0, 0, 0}, 1.0f},
      {"two units, up and to the right", {1, 0.8f, 0}, 2.0f},
      {"further away", {-0.5f, 0, 4}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer& s = AddSprite(c.name, c.at, Color::Green(), c.scale);
    // The pivot is in the middle, so the corners lie half the scale away from the position. At (1,
    // 0.8) with scale 2 the sprite spans x 0 to 2 and y -0.2 to 1.8. Both corners are projected at
    // the sprite's own depth, which covers the case further away.
    const Vector2 lo = Pixel(c.at - Vector3(0.5f, 0.5f, 0) * c.scale), hi = Pixel(c.at + Vector3(0.5f, 0.5f, 0) * c.scale);
    const Bitmap shot = Shot();
    const auto green = [](Color32 p) { return Near(p, kGreen); };
    // One pixel is taken off each side, so that pixels the edge only partly covers are not
    // required to be green.
    const Rect inner = Rect::MinMax(lo.x + 1, lo.y + 1, hi.x - 1, hi.y - 1);
    EXPECT_EQ(CountWhere(shot, inner, green), static_cast<int>(inner.width) * static_cast<int>(inner.height));
    const int area = static_cast<int>((hi.x - lo.x) * (hi.y - lo.y));
    // The sprite is square on screen, so four times its width is its outline: the count may be off
    // by about one pixel along each edge.
    EXPECT_NEAR(CountWhere(shot, Rect(0, 0, 64, 64), green), area, (hi.x - lo.x) * 4) << "nothing beyond it";
    // Removed at once, so that this sprite is not in the next case's picture.
    world->DestroyImmediate(s.gameObject());
  }
}

TEST_F(GlWorldGraphics, TheSceneHidesSpritesBehindItAndSpritesInFrontHideIt) {
  AddRedCube({0, 0, 0});  // its faces at z = -0.5 and 0.5
  SpriteRenderer& s = AddSprite("sprite", {0, 0, 2}, Color::Green());
  EXPECT_TRUE(Near(Shot().At(32, 32), kRed)) << "behind the cube";
  // The camera looks towards growing z, so -1.5 is before the cube's near face at -0.5, while 2
  // was behind its far face at 0.5.
  s.transform().SetPosition({0, 0, -1.5f});
  EXPECT_TRUE(Near(Shot().At(32, 32), kGreen)) << "in front of the cube";
}

TEST_F(GlWorldGraphics, WhatIsDrawnAndWhatIsNot) {
  SpriteRenderer& s = AddSprite("sprite", {0, 0, 0}, Color::Green());
  // The sprite must be visible to begin with; otherwise the empty pictures below would prove
  // nothing.
  ASSERT_TRUE(Near(Shot().At(32, 32), kGreen));
  struct Case {
    const char* name;
    // Plain function pointers, so the lambdas capture nothing and reach only the sprite and the
    // camera they are given.
    void (*change)(SpriteRenderer&, Camera&);
    void (*undo)(SpriteRenderer&, Camera&);
  };
  const Case cases[] = {
      {"disabled", [](SpriteRenderer& r, Camera&) { r.SetEnabled(false); },
       [](SpriteRenderer& r, Camera&) { r.SetEnabled(true); }},
      {"its object inactive", [](SpriteRenderer& r, Camera&) { r.gameObject().SetActive(false); },
       [](SpriteRenderer& r, Camera&) { r.gameObject().SetActive(true); }},
      {"on a layer the camera does not draw", [](SpriteRenderer& r, Camera& c) {
         r.gameObject().SetLayer(5);
         // Clears bit 5 and leaves the other layers on, so the sprite's new layer is the only one
         // left out.
         c.SetCullingMask(~(1u << 5));
       },
       [](SpriteRenderer& r, Camera& c) {
         r.gameObject().SetLayer(0);
         c.SetCullingMask(0xFFFFFFFFu);
       }},
      {"no sprite", [](SpriteRenderer& r, Camera&) { r.SetSprite(nullptr); },
       [](SpriteRenderer& r, Camera&) { r.SetSprite(nullptr); }},
      {"fully transparent", [](SpriteRenderer& r, Camera&) { r.SetColor(Color(0, 1, 0, 0)); },
       [](SpriteRenderer& r, Camera&) { r.SetColor(Color::Green()); }},
      {"behind the camera", [](SpriteRenderer& r, Camera&) { r.transform().SetPosition({0, 0, -8}); },
       [](SpriteRenderer& r, Camera&) { r.transform().SetPosition({0, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(s, *camera);
    const Bitmap shot = Shot();
    EXPECT_EQ(CountWhere(shot, Rect(0, 0, 64, 64), [](Color32 p) { return p.g > 40; }), 0);
    // The count shows that the renderer left the sprite out, not that it drew something that
    // cannot be seen.
    EXPECT_EQ(graphics->lastDrawn(), 0u);
    c.undo(s, *camera);
    // The undo step of the "no sprite" case cannot name the fixture's square, so the loop puts it
    // back here. In the other cases the sprite is still set.
    if (s.sprite() == nullptr) s.SetSprite(&square);
    EXPECT_TRUE(Near(Shot().At(32, 32), kGreen)) << "drawn again";
  }
}

TEST_F(GlWorldGraphics, SortingOrderWinsOverDistanceThenFarDrawsFirst) {
  // Sprites write no depth, so the one drawn later covers the other where they overlap.
  SpriteRenderer& nearer = AddSprite("near", {0, 0, -1}, Color::Green());
  // Twice the size, so that in spite of its distance it reaches well beyond the middle pixel,
  // where both overlap.
  SpriteRenderer& farther = AddSprite("far", {0, 0, 1}, Color::Blue(), 2.0f);
  EXPECT_TRUE(Near(Shot().At(32, 32), kGreen)) << "the nearer one draws last";
  // Order 1 against the nearer sprite's 0. Distance decides only between equal orders, so the
  // farther one now draws last.
  farther.SetSortingOrder(1);
  EXPECT_TRUE(Near(Shot().At(32, 32), kBlue)) << "a higher order draws on top";
  nearer.SetSortingOrder(2);
  EXPECT_TRUE(Near(Shot().At(32, 32), kGreen));
}

TEST_F(GlWorldGraphics, ASpritesTextureComesThroughTheLookup) {
  Texture2D checker(2, 1);
  checker.SetPixel(0, 0, kRed);
  checker.SetPixel(1, 0, kBlue);
  checker.SetFilterMode(FilterMode::Point);
  checker.Apply();
  // The lookup belongs to the class and holds the local texture by reference, so the texture has
  // to stay alive while shots use it.
  UIRenderer::SetTextureLookup([&](std::string_view name) -> const Texture* { return name == "checker" ? &checker : nullptr; });
  square.texture = "checker";
  square.textureSize = {2, 1};
  square.rect = {0, 0, 2, 1};
  // A width of 2 pixels at 1 pixel per unit is 2 units; at the 100 per unit of the other tests it
  // would be 0.02 units, too small to see.
  square.pixelsPerUnit = 1.0f;  // two units wide, one high
  AddSprite("sprite", {0, 0, 0}, Color::White());
  const Bitmap shot = Shot();
  // The sprite spans x -1 to 1, so -0.5 and 0.5 are the middles of its red and blue halves.
  const Vector2 left = Pixel({-0.5f, 0, 0}), right = Pixel({0.5f, 0, 0});
  EXPECT_TRUE(Near(shot.At(static_cast<int>(left.x), 32), kRed)) << Show(shot.At(static_cast<int>(left.x), 32));
  EXPECT_TRUE(Near(shot.At(static_cast<int>(right.x), 32), kBlue)) << Show(shot.At(static_cast<int>(right.x), 32));
}

TEST_F(GlWorldGraphics, ATextMeshSitsOnItsAnchor) {
  struct Case {
    const char* name;
    TextAnchor anchor;
    float inkX, inkY;  // which side of the origin the ink lies on: -1, 0 (around it) or 1
  };
  const Case cases[] = {
      {"middle centre", TextAnchor::MiddleCenter, 0, 0},
      {"lower left", TextAnchor::LowerLeft, 1, 1},
      {"upper right", TextAnchor::UpperRight, -1, -1},
      {"upper centre", TextAnchor::UpperCenter, 0, -1},
  };
  // Yellow needs both red and green, so neither channel counts alone.
  const auto inked = [](Color32 p) { return p.r > 100 && p.g > 100; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextMesh& t = AddLabel(c.name, {0, 0, 0}, "88", c.anchor);
    const Bitmap shot = Shot();
    // The label's anchor is at the world origin, pixel (32, 32), so splitting the picture there
    // shows on which sides of the anchor the ink lies.
    const int left = CountWhere(shot, Rect(0, 0, 32, 64), inked), right = CountWhere(shot, Rect(32, 0, 32, 64), inked);
    const int below = CountWhere(shot, Rect(0, 0, 64, 32), inked), above = CountWhere(shot, Rect(0, 32, 64, 32), inked);
    // With no ink the comparisons below would be between zeros, so the case stops here if too
    // little is drawn.
    ASSERT_GT(left + right, 30) << "the text is drawn";
    if (c.inkX > 0) {
      // Up to a tenth may spill over the anchor line, for smoothed edges.
      EXPECT_LT(left, right / 10);
    }
    if (c.inkX < 0) {
      EXPECT_LT(right, left / 10);
    }
    if (c.inkX == 0) {
      // Two equal digits put about the same ink on each side. With 40 on the left and 50 on the
      // right, the difference of 10 is within 90 / 4 = 22.
      EXPECT_NEAR(left, right, (left + right) / 4);
    }
    if (c.inkY > 0) {
      EXPECT_LT(below, above / 10);
    }
    if (c.inkY < 0) {
      EXPECT_LT(above, below / 10);
    }
    if (c.inkY == 0) {
      // Looser than the horizontal check: the line is centred with its room for descenders, which
      // digits do not use, so each side needs only more than a quarter of the ink.
      EXPECT_GT(std::min(above, below), (above + below) / 4);
    }
    world->DestroyImmediate(t.gameObject());
  }
}

TEST_F(GlWorldGraphics, ATextMeshGrowsWithItsCharacterSizeAndIsHiddenBehindTheScene) {
  // Both channels have to be high, so the red cube added later is not counted as text.
  const auto inked = [](Color32 p) { return p.r > 100 && p.g > 100; };
  TextMesh& t = AddLabel("label", {0, 0, 0}, "8", TextAnchor::MiddleCenter);
  const int small = CountWhere(Shot(), Rect(0, 0, 64, 64), inked);
  t.SetCharacterSize(0.1f);
  const int large = CountWhere(Shot(), Rect(0, 0, 64, 64), inked);
  EXPECT_GT(small, 20);
  EXPECT_GT(large, small * 3) << "twice the size, about four times the ink";
  // Back to the smaller size, so that the digit fits behind the cube's one unit face.
  t.SetCharacterSize(0.05f);
  t.transform().SetPosition({0, 0, 2});
  AddRedCube({0, 0, 0});
  // The earlier count of the same label at this size was above 20, so zero here means that the
  // cube hides it.
  EXPECT_EQ(CountWhere(Shot(), Rect(0, 0, 64, 64), inked), 0) << "behind the cube";
}

}  // namespace
}  // namespace engine::test
