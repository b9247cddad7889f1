// The canvases on screen, off screen on GL: pixels of images, fills, texts, groups, draw order,
// scaling and camera canvases over a 3-D scene.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/uirender/UIRenderFixture.h"

namespace engine::test {
namespace {

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};

class GlUI : public UIRenderFixture {
 protected:
  // A 64 by 64 view. The tests give boxes in canvas units and read pixels at the same numbers,
  // with y growing upwards from the lower left corner.
  GlUI() : UIRenderFixture(64, 64, true) {}

  /// A red unlit cube three units wide at the origin, filling the middle of the view.
  void AddRedCube() {
    // The mesh and the material are handed to the components by address, so they are members and
    // outlive the test body's shots. Call this once per test: a second call would destroy the
    // material the first cube uses.
    cube_ = Primitives::Cube();
    red_ = std::make_unique<Material>(ContentShaders().Get("Unlit"), "red");
    red_->SetColor(Color::Red());
    GameObject& o = world->CreateObject("cube");
    o.transform().SetLocalScale({3, 3, 3});
    o.AddComponent<MeshFilter>().SetSharedMesh(&cube_);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(red_.get());
  }

  /// A camera stacked over the scene camera, orthographic, drawing nothing of the scene.
  Camera& AddUiCamera() {
    GameObject& o = world->CreateObject("ui camera");
    o.transform().SetPosition({0, 0, -100});
    Camera& c = o.AddComponent<Camera>();
    c.SetOrthographic(true);
    c.SetOrthographicSize(5);
    // With an empty mask this camera draws no scene object, so a cube in the picture can only come
    // from the scene camera below it in the stack.
    c.SetCullingMask(0);
    camera->AddToStack(c);
    return c;
  }

  Mesh cube_;
  std::unique_ptr<Material> red_;
};

TEST_F(GlUI, AnImageDrawsOverTheScene) {
  AddRedCube();
  AddImage("image", 24, 24, 16, 16, Color::Green());
  const Bitmap shot = Shot();
  // (32, 32) is the middle of the image, which spans 24 to 40 both ways. (18, 32) is on the cube
  // but left of the image, and (1, 1) lies outside both and shows the background.
  EXPECT_TRUE(Near(shot.At(32, 32), kGreen)) << Show(shot.At(32, 32));
  EXPECT_TRUE(Near(shot.At(18, 32), kRed)) << "the cube around it: " << Show(shot.At(18, 32));
  EXPECT_TRUE(Near(shot.At(1, 1), kBlack)) << Show(shot.At(1, 1));
}

// One bar is refilled for each case at amount 0.5. Half of its 48 pixels of width is 24, so a fill
// from the left covers x 8 to 32 and one from the right 32 to 56. Half of its 32 pixels of height
// is 16, so the vertical fills meet at y = 32.
TEST_F(GlUI, AFilledImageCoversTheFilledPartOfItsRectangle) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    Rect covered;  // in pixels; the rest of the 48 x 32 rectangle at (8, 16) stays clear
  };
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, static_cast<int>(OriginHorizontal::Left), {8, 16, 24, 32}},
      {"horizontal from the right", FillMethod::Horizontal, static_cast<int>(OriginHorizontal::Right), {32, 16, 24, 32}},
      {"vertical from the bottom", FillMethod::Vertical, static_cast<int>(OriginVertical::Bottom), {8, 16, 48, 16}},
      {"vertical from the top", FillMethod::Vertical, static_cast<int>(OriginVertical::Top), {8, 32, 48, 16}},
  };
  Image& bar = AddImage("bar", 8, 16, 48, 32, Color::White());
  bar.SetType(ImageType::Filled);
  bar.SetFillAmount(0.5f);
  const auto lit = [](Color32 c) { return c.r > 128; };
  const Rect whole(8, 16, 48, 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar.SetFillMethod(c.method);
    // The origin is a plain number whose meaning depends on the fill method, so each case sets
    // both together.
    bar.SetFillOrigin(c.origin);
    const Bitmap shot = Shot();
    const int area = static_cast<int>(c.covered.width * c.covered.height);
    // The two counts work as a pair. The first shows that the covered part is lit throughout, 24 *
    // 32 = 768 pixels; the second finds the same number in the whole picture, so none lies
    // elsewhere.
    EXPECT_EQ(CountWhere(shot, c.covered, lit), area);
    EXPECT_EQ(CountWhere(shot, Rect(0, 0, 64, 64), lit), area) << "nothing beyond the filled half";
  }
  // A radial fill sweeps half the area too.
  bar.SetFillMethod(FillMethod::Radial360);
  const Bitmap shot = Shot();
  // The origin of the last case is still set, but a half turn about the centre covers half of a
  // rectangle from any side: 768 of 1536 pixels. The slack of 48 is one row of the bar, for pixels
  // the cutting edge passes through.
  EXPECT_NEAR(CountWhere(shot, whole, lit), 48 * 32 / 2, 48);
}

TEST_F(GlUI, ATextRendersInsideItsRectangle) {
  AddRedCube();
  Text& text = AddText("label", 4, 20, 56, 24, "Level 5", 16);
  text.SetColor(Color(1, 1, 0, 1));
  text.SetAlignment(TextAnchor::MiddleCenter);
  const Bitmap shot = Shot();
  // Only the green channel tells the glyphs from the cube; red would count the cube as text.
  const auto inked = [](Color32 c) { return c.g > 100; };  // yellow glyphs over red and black
  const Rect box(4, 20, 56, 24);
  // Without a minimum of ink inside the box, the two zero counts below would also pass on a
  // picture with no text at all.
  EXPECT_GT(CountWhere(shot, box, inked), 40);
  // The areas outside start one pixel away from the box, which leaves room for the smoothed edges
  // of glyphs.
  EXPECT_EQ(CountWhere(shot, Rect(0, 0, 64, box.yMin() - 1), inked), 0) << "below the box";
  EXPECT_EQ(CountWhere(shot, Rect(0, box.yMax() + 1, 64, 64), inked), 0) << "above the box";
}

TEST_F(GlUI, BoldRichTextInksMoreThanRegularText) {
  Text& text = AddText("label", 2, 8, 60, 48, "Level", 24);
  const auto inked = [](Color32 c) { return c.r > 100; };
  const int regular = CountWhere(Shot(), Rect(0, 0, 64, 64), inked);
  // The same label, size and box are kept, so the face is the only thing that changes the ink.
  text.SetText("<b>Level</b>");
  const int bold = CountWhere(Shot(), Rect(0, 0, 64, 64), inked);
  EXPECT_GT(regular, 30);
  // Bold must exceed regular by more than a tenth, so a few differing edge pixels are not enough
  // to pass.
  EXPECT_GT(bold, regular + regular / 10) << "the bold face's strokes are wider";
  text.SetRichText(false);  // the markup is drawn as text, and does not fit: more ink again
  EXPECT_NE(CountWhere(Shot(), Rect(0, 0, 64, 64), inked), bold);
}

TEST_F(GlUI, CanvasGroupAlphaBlendsWithWhatIsBehind) {
  struct Case {
    const char* name;
    float outer;
    float inner;
    int grey;  // white over black
  };
  const Case cases[] = {
      {"one group at half", 1.0f, 0.5f, 128},
      {"nested groups multiply", 0.5f, 0.5f, 64},
      {"opaque groups", 1.0f, 1.0f, 255},
  };
  // The image hangs under both groups, so its alpha is the product of the two: 0.5 * 0.5 * 255 =
  // 63.75, shown as 64. An alpha of 1 leaves the other group's value as it is, which is how the
  // first case tests one group alone.
  RectTransform& outerBox = Box("outer", 0, 0, 64, 64);
  CanvasGroup& outer = outerBox.gameObject().AddComponent<CanvasGroup>();
  RectTransform& innerBox = Box("inner", 0, 0, 64, 64, &outerBox);
  CanvasGroup& inner = innerBox.gameObject().AddComponent<CanvasGroup>();
  AddImage("image", 16, 16, 32, 32, Color::White(), &innerBox);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outer.SetAlpha(c.outer);
    inner.SetAlpha(c.inner);
    const Bitmap shot = Shot();
    // A tolerance of 3 per channel absorbs the rounding of the blend, such as 127.5 becoming 127
    // or 128.
    EXPECT_TRUE(Near(shot.At(32, 32), {static_cast<std::uint8_t>(c.grey), static_cast<std::uint8_t>(c.grey),
                                       static_cast<std::uint8_t>(c.grey), 255}, 3))
        << Show(shot.At(32, 32));
  }
}

TEST_F(GlUI, LaterSiblingsAndChildrenDrawOnTop) {
  Image& first = AddImage("first", 8, 8, 32, 32, Color::Red());
  Image& second = AddImage("second", 24, 24, 32, 32, Color::Green());
  // The position counts from the parent's corner: 8 + 4 = 12, so the child covers 12 to 20 and
  // (16, 16) is its middle. The two siblings overlap from 24 to 40, where (30, 30) lies.
  AddImage("child of first", 4, 4, 8, 8, Color::Blue(), &first.rectTransform());
  Bitmap shot = Shot();
  EXPECT_TRUE(Near(shot.At(30, 30), kGreen)) << "the later sibling covers the overlap: " << Show(shot.At(30, 30));
  EXPECT_TRUE(Near(shot.At(16, 16), kBlue)) << "a child covers its parent: " << Show(shot.At(16, 16));
  // Now "first" comes later among the siblings and wins the overlap, with nothing changed but the
  // order.
  second.rectTransform().SetAsFirstSibling();
  shot = Shot();
  EXPECT_TRUE(Near(shot.At(30, 30), kRed)) << Show(shot.At(30, 30));
}

TEST_F(GlUI, AHigherSortingOrderDrawsOverAnEarlierCanvas) {
  RectTransform& other = CreateUIObject(*world, "second canvas");
  Canvas& top = other.gameObject().AddComponent<Canvas>();
  // The first canvas comes later in the hierarchy but sorts below.
  canvasRect->SetAsLastSibling();
  canvas->SetSortingOrder(0);
  top.SetSortingOrder(1);
  AddImage("below", 0, 0, 64, 64, Color::Red());
  RectTransform& box = CreateUIObject(*world, "above", &other);
  // Anchors at opposite corners with a size delta of zero stretch the box over its whole canvas,
  // so no size has to be given.
  box.SetAnchors({0, 0}, {1, 1});
  box.SetSizeDelta({0, 0});
  box.gameObject().AddComponent<Image>().SetColor(Color::Green());
  EXPECT_TRUE(Near(Shot().At(32, 32), kGreen));
  // Below the first canvas's 0, so the red image covers the green one.
  top.SetSortingOrder(-1);
  EXPECT_TRUE(Near(Shot().At(32, 32), kRed));
}

// Portrait-designed UI on a landscape screen: the scale follows the matched side.
class GlUILandscape : public UIRenderFixture {
 protected:
  GlUILandscape() : UIRenderFixture(128, 64, true) {}
};

TEST_F(GlUILandscape, APortraitReferenceScalesByTheMatchedSide) {
  struct Case {
    const char* name;
    float match;
    Rect covered;  // where the reference-sized panel lands, in pixels
  };
  // The screen is 128 / 64 = 2 times the reference's width and 64 / 128 = 0.5 times its height.
  // Matching height scales the 64 x 128 panel to 32 x 64; matching width makes it 128 x 256, of
  // which the lower 64 rows are on screen. Halfway gives sqrt(2 * 0.5) = 1, where a plain average
  // would give 1.25.
  const Case cases[] = {
      {"match height: half size, the panel fits the height", 1.0f, {0, 0, 32, 64}},
      {"match width: double size, the panel overflows the top", 0.0f, {0, 0, 128, 64}},
      {"halfway: the geometric mean, 1", 0.5f, {0, 0, 64, 64}},
  };
  canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({64, 128});
  AddImage("panel", 0, 0, 64, 128, Color::White());
  const auto lit = [](Color32 c) { return c.r > 128; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->SetMatchWidthOrHeight(c.match);
    const Bitmap shot = Shot();
    const int area = static_cast<int>(c.covered.width * c.covered.height);
    // Both counts must agree: the first finds no gap in the expected area, the second no lit pixel
    // beyond it.
    EXPECT_EQ(CountWhere(shot, c.covered, lit), area);
    EXPECT_EQ(CountWhere(shot, Rect(0, 0, 128, 64), lit), area);
  }
}

TEST_F(GlUI, SpritesFindTheirTexturesByNameAndMissingOnesDrawWhite) {
  Texture2D halves(2, 1);
  halves.SetPixel(0, 0, kRed);
  halves.SetPixel(1, 0, kBlue);
  halves.Apply();
  // Point filtering keeps the two colours apart; smoothing would blend red and blue across the
  // stretched image.
  halves.SetFilterMode(FilterMode::Point);
  // The lookup is set for the class, not for one renderer, and captures the local texture by
  // reference, so the texture has to live as long as the lookup is used. A null result stands for
  // a name that is not known.
  UIRenderer::SetTextureLookup([&](std::string_view name) -> const Texture* {
    return name == "halves" ? &halves : nullptr;
  });
  Sprite sprite;
  sprite.name = "halves";
  sprite.texture = "halves";
  sprite.textureSize = {2, 1};
  sprite.rect = {0, 0, 2, 1};
  // The copy differs from the found sprite only in its names, so the failed lookup alone accounts
  // for the white picture.
  Sprite missing = sprite;
  missing.name = missing.texture = "white-square";
  AddImage("found", 0, 32, 64, 32, Color::White()).SetSprite(&sprite);
  AddImage("missing", 0, 0, 64, 32, Color::White()).SetSprite(&missing);
  const Bitmap shot = Shot();
  // The found sprite fills the upper half of the view, y 32 to 64. Its left texture pixel spans x
  // 0 to 32 and its right one 32 to 64, so 16 and 48 are their middles.
  EXPECT_TRUE(Near(shot.At(16, 48), kRed)) << Show(shot.At(16, 48));
  EXPECT_TRUE(Near(shot.At(48, 48), kBlue)) << Show(shot.At(48, 48));
  EXPECT_TRUE(Near(shot.At(32, 16), kWhite)) << Show(shot.At(32, 16));
}

TEST_F(GlUI, ARawImageShowsThePartOfItsTextureItsUvRectangleSelects) {
  Texture2D halves(2, 1);
  halves.SetPixel(0, 0, kRed);
  halves.SetPixel(1, 0, kBlue);
  halves.Apply();
  halves.SetFilterMode(FilterMode::Point);
  // Clamping keeps a coordinate of 1.0 at the right edge on the blue pixel; repeating would wrap
  // it round to the red one.
  halves.SetWrapMode(WrapMode::Clamp);
  RawImage& raw = Box("raw", 0, 0, 64, 64).gameObject().AddComponent<RawImage>();
  raw.SetTexture(&halves);
  // The rectangle starts at u = 0.5 and is 0.5 wide, so it selects the blue half alone. With the
  // full texture, x = 4 would be red.
  raw.SetUvRect({0.5f, 0, 0.5f, 1});
  Bitmap shot = Shot();
  EXPECT_TRUE(Near(shot.At(4, 32), kBlue)) << Show(shot.At(4, 32));
  EXPECT_TRUE(Near(shot.At(60, 32), kBlue)) << Show(shot.At(60, 32));
  // The left half now, so x = 60 turns red, where the full texture would show blue.
  raw.SetUvRect({0, 0, 0.5f, 1});
  shot = Shot();
  EXPECT_TRUE(Near(shot.At(60, 32), kRed)) << Show(shot.At(60, 32));
}

TEST_F(GlUI, ACameraCanvasDrawsOnItsPlaneInFrontOfOrBehindTheScene) {
  struct Case {
    const char* name;
    bool uiCamera;         // drawn by an orthographic camera stacked over the scene camera
    float planeDistance;
    Color32 centre;
  };
  const Case cases[] = {
      {"stacked UI camera: over the scene", true, 10.0f, kGreen},
      {"scene camera, plane before the cube", false, 2.0f, kGreen},
      {"scene camera, plane behind the cube", false, 20.0f, kRed},
  };
  AddRedCube();
  // The stacked camera exists in all three cases. When the canvas belongs to the scene camera it
  // adds nothing, as its mask is empty.
  Camera& uiCamera = AddUiCamera();
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  AddImage("image", 24, 24, 16, 16, Color::Green());
  AddImage("corner", 0, 0, 4, 4, Color::Blue());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The camera and the distance together place the canvas plane. On the scene camera the cube's
    // depth decides: the plane at 2 lies before it and the plane at 20 behind it.
    canvas->SetWorldCamera(c.uiCamera ? &uiCamera : camera);
    canvas->SetPlaneDistance(c.planeDistance);
    const Bitmap shot = Shot();
    EXPECT_TRUE(Near(shot.At(32, 32), c.centre)) << Show(shot.At(32, 32));
    // The canvas is fitted to the view at its plane, so the 4 x 4 corner image keeps its pixels at
    // each distance: (2, 2) is inside it and (5, 5) just outside. The cube does not reach this
    // corner, so blue shows even when the plane is behind it.
    EXPECT_TRUE(Near(shot.At(2, 2), kBlue)) << "the canvas fills the view: " << Show(shot.At(2, 2));
    EXPECT_TRUE(Near(shot.At(5, 5), kBlack)) << Show(shot.At(5, 5));
  }
}

}  // namespace
}  // namespace engine::test
