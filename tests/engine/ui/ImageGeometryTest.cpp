// Image geometry for the renderer: simple, sliced and filled meshes, preserve-aspect and native
// size; the raw image's texture rectangle; sprite checks; sprite renderer bounds and flips.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIMesh.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

// The bounds of the mesh's positions.
Rect Bounds(const UIMesh& mesh) {
  // An empty mesh gives the default rectangle, which is what the "empty" fill case expects;
  // reading vertex 0 first would go out of range.
  if (mesh.vertices.empty()) return {};
  float x0 = mesh.vertices[0].position.x, y0 = mesh.vertices[0].position.y, x1 = x0, y1 = y0;
  for (const UIVertex& v : mesh.vertices) {
    x0 = std::fmin(x0, v.position.x);
    y0 = std::fmin(y0, v.position.y);
    x1 = std::fmax(x1, v.position.x);
    y1 = std::fmax(y1, v.position.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

// Every triangle winds counter-clockwise.
bool AllCounterClockwise(const UIMesh& mesh) {
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty index list from
  // wrapping round.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector2 a = mesh.vertices[mesh.indices[i]].position;
    const Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
    // The cross product is twice the signed area: (0, 0), (200, 0), (200, 100) gives 200 * 100 -
    // 200 * 0 = 20000, and the reverse order is negative. The small tolerance lets triangles
    // without area pass.
    if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) < -1e-4f) return false;
  }
  return true;
}

// A 200 x 100 sprite at (0, 0) of a 400 x 400 texture, borders of 20 all round.
Sprite Panel() {
  // The rectangle takes up half the texture's width and a quarter of its height, so a mix-up of
  // sprite and texture coordinates shows in the numbers.
  Sprite s;
  s.name = "panel";
  s.texture = "ui";
  s.textureSize = {400, 400};
  s.rect = {0, 0, 200, 100};
  s.border = {20, 20, 20, 20};
  return s;
}

// Starting at zero with the full texture makes the expected coordinate simply position / size.
const Rect kRect{0, 0, 200, 100};
const Rect kUv{0, 0, 1, 1};

struct FillCase {
  const char* name;
  FillMethod method;
  // The meaning depends on the method: 0 and 1 are left and right or bottom and top; for
  // Radial360, 0 to 3 run bottom, right, top, left.
  int origin;
  float amount;
  bool clockwise;
  float area;  // of the 200 x 100 rectangle's 20000
  Rect bounds;
};

TEST(ImageGeometry, FilledShowsTheFractionFromTheOrigin) {
  // Radial fractions are not true angles: an eighth from the bottom always ends in a corner. Its
  // triangle (100, 50), (100, 0), (0, 0) has the area 100 * 50 / 2 = 2500, while 45 degrees would
  // stop at (50, 0) with 1250.
  const FillCase cases[] = {
      {"left half", FillMethod::Horizontal, 0, 0.5f, true, 10000, {0, 0, 100, 100}},
      {"right quarter", FillMethod::Horizontal, 1, 0.25f, true, 5000, {150, 0, 50, 100}},
      {"bottom 30 %", FillMethod::Vertical, 0, 0.3f, true, 6000, {0, 0, 200, 30}},
      {"top 30 %", FillMethod::Vertical, 1, 0.3f, true, 6000, {0, 70, 200, 30}},
      {"empty", FillMethod::Horizontal, 0, 0.0f, true, 0, {}},
      {"full", FillMethod::Radial360, 0, 1.0f, true, 20000, {0, 0, 200, 100}},
      // Radial: an eighth from the bottom reaches a corner, clockwise the lower-left one.
      {"radial eighth, clockwise", FillMethod::Radial360, 0, 0.125f, true, 2500, {0, 0, 100, 50}},
      {"radial eighth, anticlockwise", FillMethod::Radial360, 0, 0.125f, false, 2500, {100, 0, 100, 50}},
      {"radial half from the top", FillMethod::Radial360, 2, 0.5f, true, 10000, {100, 0, 100, 100}},
      {"radial three quarters from the left", FillMethod::Radial360, 3, 0.75f, true, 15000, {0, 0, 200, 100}},
      {"radial quarter from the right", FillMethod::Radial360, 1, 0.25f, false, 5000, {100, 50, 100, 50}},
  };
  for (const FillCase& c : cases) {
    UIMesh mesh;
    ImageGeometry::AddFilled(mesh, kRect, kUv, c.method, c.origin, c.amount, c.clockwise, Color::White());
    // The area catches what the bounds cannot: three quarters from the left touch all four sides,
    // so only 15000 against 20000 shows the missing quadrant.
    EXPECT_NEAR(c.area, mesh.Area(), 1.0f) << c.name;
    const Rect b = Bounds(mesh);
    EXPECT_NEAR(c.bounds.x, b.x, 1e-2f) << c.name;
    EXPECT_NEAR(c.bounds.y, b.y, 1e-2f) << c.name;
    EXPECT_NEAR(c.bounds.width, b.width, 1e-2f) << c.name;
    EXPECT_NEAR(c.bounds.height, b.height, 1e-2f) << c.name;
    EXPECT_TRUE(AllCounterClockwise(mesh)) << c.name;
    // Texture coordinates follow the positions across the whole rectangle.
    for (const UIVertex& v : mesh.vertices) {
      // This also holds for vertices made by the cut: the right quarter starts at x = 150, so its
      // u must be 0.75.
      EXPECT_NEAR(v.position.x / 200.0f, v.uv.x, 1e-4f) << c.name;
      EXPECT_NEAR(v.position.y / 100.0f, v.uv.y, 1e-4f) << c.name;
    }
  }
}

TEST(ImageGeometry, RadialFillGrowsSteadily) {
  // Below any area, so the first step, with nothing filled, passes.
  float previous = -1.0f;
  // Dividing a whole number gives exactly 1 at the last step, where adding 0.01 repeatedly would
  // drift.
  for (int i = 0; i <= 100; ++i) {
    UIMesh mesh;
    ImageGeometry::AddFilled(mesh, kRect, kUv, FillMethod::Radial360, 0, static_cast<float>(i) / 100.0f, true,
                             Color::White());
    // A wrong piece at a corner or at the change of quadrant would make the area drop for a step.
    EXPECT_GE(mesh.Area(), previous) << i;
    previous = mesh.Area();
  }
  EXPECT_NEAR(20000.0f, previous, 1.0f);
  UIMesh mesh;
  // Vertical fills have only the origins 0 and 1.
  EXPECT_THROW(ImageGeometry::AddFilled(mesh, kRect, kUv, FillMethod::Vertical, 2, 0.5f, true, Color::White()),
               std::out_of_range);
}

TEST(ImageGeometry, SlicedKeepsTheBordersAndStretchesTheMiddle) {
  const Sprite s = Panel();
  UIMesh mesh;
  ImageGeometry::AddSliced(mesh, {0, 0, 400, 300}, s.uvRect(), s.innerUv(), s.border, true, Color::White());
  // Nine quads of two triangles each.
  ASSERT_EQ(18u, mesh.triangleCount());
  // The sum equals 400 * 300, so the quads neither leave gaps nor overlap.
  EXPECT_NEAR(120000.0f, mesh.Area(), 1.0f);
  // The lower-left corner quad is the border's size with the corner's texture.
  const UIVertex& corner = mesh.vertices[2];  // upper right of the first quad
  // This relies on the vertex order: the lower-left quad comes first and its third vertex is the
  // upper right. The coordinates below are fractions of the 400 pixel texture, not of the 200
  // pixel sprite.
  EXPECT_EQ(Vector2(20, 20), corner.position);
  EXPECT_NEAR(20.0f / 400.0f, corner.uv.x, 1e-6f);
  EXPECT_NEAR(20.0f / 400.0f, corner.uv.y, 1e-6f);

  // Without the centre; and a rectangle narrower than the borders squeezes them.
  mesh.Clear();
  ImageGeometry::AddSliced(mesh, {0, 0, 400, 300}, s.uvRect(), s.innerUv(), s.border, false, Color::White());
  EXPECT_EQ(16u, mesh.triangleCount());
  // The hole is the rectangle less a border on each side: 400 - 40 by 300 - 40.
  EXPECT_NEAR(120000.0f - 360.0f * 260.0f, mesh.Area(), 1.0f);
  mesh.Clear();
  // The two borders need 40 of a width of 20. Unsqueezed, the left one would end at 20 and the
  // right one begin at 0, turning the middle column inside out; the winding check would notice.
  ImageGeometry::AddSliced(mesh, {0, 0, 20, 300}, s.uvRect(), s.innerUv(), s.border, true, Color::White());
  EXPECT_EQ(Rect(0, 0, 20, 300), Bounds(mesh));
  EXPECT_TRUE(AllCounterClockwise(mesh));
}

TEST(ImageGeometry, PreserveAspectFitsInsideByThePivot) {
  // The smaller of 200 / 50 and 100 / 50 scales the size to 100 x 100; the pivot's share of the
  // spare width, 0.5 * 100, becomes the offset.
  EXPECT_EQ(Rect(50, 0, 100, 100), ImageGeometry::PreserveAspect({0, 0, 200, 100}, {50, 50}, {0.5f, 0.5f}));
  EXPECT_EQ(Rect(0, 0, 100, 100), ImageGeometry::PreserveAspect({0, 0, 200, 100}, {50, 50}, {0, 0}));
  EXPECT_EQ(Rect(0, 25, 100, 50), ImageGeometry::PreserveAspect({0, 0, 100, 100}, {200, 100}, {0.5f, 0.5f}));
  // A size of zero has no aspect, so the rectangle comes back unchanged.
  EXPECT_EQ(Rect(0, 0, 100, 100), ImageGeometry::PreserveAspect({0, 0, 100, 100}, {0, 0}, {0.5f, 0.5f}));
}

class ImageMesh : public UIFixture {};

TEST_F(ImageMesh, ImagesBuildTheirMeshInLocalSpace) {
  const Sprite sprite = Panel();
  Image& image = AddImage("Image", 0, 0, 400, 300);
  image.rectTransform().SetPivot({0.5f, 0.5f});
  UIMesh mesh;
  image.PopulateMesh(mesh, Color::Red());
  // Positions are relative to the pivot, so half of 400 x 300 lies on either side of zero.
  EXPECT_EQ(Rect(-200, -150, 400, 300), Bounds(mesh));
  EXPECT_EQ(Color::Red(), mesh.vertices[0].color);
  EXPECT_EQ(Vector2(0, 0), mesh.vertices[0].uv);  // no sprite: the whole (white) texture

  image.SetSprite(&sprite);
  image.SetType(ImageType::Sliced);
  image.PopulateMesh(mesh, Color::White());
  // The mesh was not cleared before, so the count also shows that PopulateMesh replaces the old
  // contents.
  EXPECT_EQ(18u, mesh.triangleCount());

  // Sprites drawn at twice the canvas's reference pixels per unit have half-size borders.
  Sprite dense = sprite;
  dense.pixelsPerUnit = 200.0f;
  image.SetSprite(&dense);
  image.PopulateMesh(mesh, Color::White());
  // The border shrinks to 20 * 100 / 200 = 10, which puts the corner at (-200 + 10, -150 + 10).
  EXPECT_EQ(Vector2(-190, -140), mesh.vertices[2].position);
  EXPECT_EQ(Vector2(100, 50), image.nativeSize());

  image.SetSprite(&sprite);
  image.SetType(ImageType::Filled);
  image.SetFillMethod(FillMethod::Horizontal);
  image.SetFillOrigin(static_cast<int>(OriginHorizontal::Right));
  image.SetFillAmount(1.5f);
  // Amounts above 1 are clamped, not refused, unlike origins that do not exist.
  EXPECT_EQ(1.0f, image.fillAmount());
  image.SetFillAmount(0.25f);
  image.PopulateMesh(mesh, Color::White());
  EXPECT_EQ(Rect(100, -150, 100, 300), Bounds(mesh));
  EXPECT_NEAR(0.375f, mesh.vertices[0].uv.x, 1e-6f);  // 3/4 across the sprite's half of the texture
  EXPECT_THROW(image.SetFillOrigin(3), std::out_of_range);
  // Radial comes first because it accepts Left; the switch to Vertical must then fall back to
  // origin 0 instead of keeping an invalid one.
  image.SetFillMethod(FillMethod::Radial360);
  image.SetFillOrigin(static_cast<int>(Origin360::Left));
  image.SetFillMethod(FillMethod::Vertical);  // left does not exist for vertical fills
  EXPECT_EQ(0, image.fillOrigin());

  image.SetType(ImageType::Simple);
  image.SetPreserveAspect(true);  // a 2:1 sprite in a 4:3 rectangle
  image.PopulateMesh(mesh, Color::White());
  // The scale is min(400 / 200, 300 / 100) = 2; the 100 units of spare height are split by the
  // centred pivot.
  EXPECT_EQ(Rect(-200, -100, 400, 200), Bounds(mesh));
}

TEST_F(ImageMesh, NativeSizeUsesTheSpriteAndTheCanvasPixelsPerUnit) {
  const Sprite sprite = Panel();
  Image& image = AddImage("Image", 0, 0, 10, 10);
  // Anchors that lie apart make it visible whether SetNativeSize brings them together.
  image.rectTransform().SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
  image.SetNativeSize();  // nothing without a sprite
  EXPECT_EQ(Vector2(0.8f, 0.8f), image.rectTransform().anchorMax());
  image.SetOverrideSprite(&sprite);
  EXPECT_EQ(&sprite, image.activeSprite());
  image.SetNativeSize();
  EXPECT_EQ(Vector2(200, 100), image.rectTransform().size());
  // With the anchors together the size no longer depends on the parent's.
  EXPECT_EQ(image.rectTransform().anchorMin(), image.rectTransform().anchorMax());
  canvas->SetReferencePixelsPerUnit(50.0f);
  // 200 x 100 pixels times 50 / 100.
  EXPECT_EQ(Vector2(100, 50), image.nativeSize());
}

TEST_F(ImageMesh, GraphicsCountTheirChanges) {
  Image& image = AddImage("Image", 0, 0, 10, 10);
  // Later checks compare with this count, so the changes made during setup do not matter.
  const std::uint32_t v = image.version();
  image.SetColor(Color::White());  // no change
  EXPECT_EQ(v, image.version());
  image.SetColor(Color::Blue());
  image.SetFillAmount(0.5f);
  // One step for each call that changed something.
  EXPECT_EQ(v + 2, image.version());

  RawImage& raw = Box("Raw", 0, 0, 100, 50).gameObject().AddComponent<RawImage>();
  raw.SetUvRect({0, 0.25f, 1, 1});
  UIMesh mesh;
  raw.PopulateMesh(mesh, Color::White());
  EXPECT_EQ(Vector2(0, 0.25f), mesh.vertices[0].uv);
  // The rectangle's upper edge is 0.25 + 1; values past 1 are kept, not clamped.
  EXPECT_EQ(Vector2(1, 1.25f), mesh.vertices[2].uv);
  EXPECT_EQ(Rect(0, 0, 100, 50), Bounds(mesh));
}

TEST(SpriteCheck, NamesTheSpriteAndTheProblem) {
  Sprite s = Panel();
  // The unspoiled sprite must pass, or the cases below could fail for another reason.
  EXPECT_NO_THROW(s.Validate());
  EXPECT_EQ(Rect(0, 0, 0.5f, 0.25f), s.uvRect());
  EXPECT_EQ(Vector2(2, 1), s.worldSize());
  struct Case {
    const char* name;
    // Breaks one rule of a good sprite; lambdas without captures convert to this plain pointer.
    void (*spoil)(Sprite&);
    const char* message;
  };
  const Case cases[] = {
      {"no texture", [](Sprite& x) { x.texture.clear(); }, "Sprite \"panel\": names no texture"},
      {"outside", [](Sprite& x) { x.rect.x = 300; },
       "Sprite \"panel\": rect (300, 0, 200, 100) lies outside its 400 x 400 texture \"ui\""},
      {"empty", [](Sprite& x) { x.rect.width = 0; }, "Sprite \"panel\": rect is empty"},
      {"ppu", [](Sprite& x) { x.pixelsPerUnit = 0; }, "Sprite \"panel\": pixels per unit 0 is not positive"},
      {"overlap", [](Sprite& x) { x.border.x = 190; }, "Sprite \"panel\": borders overlap: they are wider or higher than the rect"},
      {"negative", [](Sprite& x) { x.border.w = -1; }, "Sprite \"panel\": a border is negative"},
  };
  for (const Case& c : cases) {
    // A new sprite for each case keeps the damage from adding up.
    Sprite bad = Panel();
    c.spoil(bad);
    try {
      bad.Validate();
      // Reached only when nothing was thrown; the remaining cases still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(c.message, e.what()) << c.name;
    }
  }
}

TEST(SpriteRendererData, BoundsAndFlipsAboutThePivot) {
  World world;
  Sprite s = Panel();
  s.pivot = {0.25f, 0.5f};
  SpriteRenderer& r = world.CreateObject("Sprite").AddComponent<SpriteRenderer>();
  EXPECT_EQ(Vector2(0, 0), r.drawSize());
  r.SetSprite(&s);
  EXPECT_EQ(Vector2(2, 1), r.drawSize());
  // The size is 2 x 1 world units, so the pivot puts the left edge at -0.25 * 2 and the lower one
  // at -0.5 * 1.
  EXPECT_EQ(Rect(-0.5f, -0.5f, 2, 1), r.localBounds());
  UIMesh mesh;
  r.PopulateMesh(mesh);
  EXPECT_EQ(Rect(-0.5f, -0.5f, 2, 1), Bounds(mesh));

  r.SetFlipX(true);
  // Mirroring about the pivot turns -0.5 to 1.5 into -1.5 to 0.5; the pivot itself stays put.
  EXPECT_EQ(Rect(-1.5f, -0.5f, 2, 1), r.localBounds());
  r.PopulateMesh(mesh);
  EXPECT_EQ(Rect(-1.5f, -0.5f, 2, 1), Bounds(mesh));
  // Mirroring one axis reverses the winding, so the renderer has to turn the triangles back.
  EXPECT_TRUE(AllCounterClockwise(mesh));
  // The texture's left edge is now on the right.
  for (const UIVertex& v : mesh.vertices) {
    if (v.position.x > 1.0f) {
      EXPECT_EQ(0.0f, v.uv.x);
    }
  }

  r.SetDrawMode(SpriteDrawMode::Sliced);
  r.SetSize({4, 2});
  r.SetFlipY(true);
  r.PopulateMesh(mesh);
  EXPECT_EQ(18u, mesh.triangleCount());
  // The set size replaces the sprite's: x runs from -1 to 3 and, still flipped, from -3 to 1. The
  // vertical pivot is central, so flipping y leaves the bounds alone.
  EXPECT_EQ(Rect(-3, -1, 4, 2), Bounds(mesh));
  // Two mirrorings cancel out, so here the triangles must not end up reversed.
  EXPECT_TRUE(AllCounterClockwise(mesh));
}

}  // namespace
}  // namespace engine::test
