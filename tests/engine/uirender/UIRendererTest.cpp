// The UI renderer's geometry without a GPU: where each canvas draws, order, alpha, textures,
// materials and the plane of camera canvases.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/uirender/UIRenderFixture.h"

namespace engine::test {
namespace {

bool InOverlay(const QuadSource& source) {
  const auto& sources = ScreenOverlay::Sources();
  return std::any_of(sources.begin(), sources.end(), [&](const auto& s) { return s.second == &source; });
}

bool DrawsThrough(const Camera& camera, const QuadSource& source) {
  const auto& sources = camera.quadSources();
  return std::find(sources.begin(), sources.end(), &source) != sources.end();
}

// Calls BuildQuads directly for most checks, so the geometry can be read from a batch without
// running a frame. It keeps the fixture's defaults: a 64 x 64 screen on the null device.
class UIRendererTest : public UIRenderFixture {
 protected:
  /// What the renderer draws over the screen now.
  const QuadBatch& Overlay() {
    // The one batch is reused, so a reference from an earlier call shows the newest contents.
    // Without the clear, the quads of successive builds would pile up.
    batch.Clear();
    // The null camera asks for the overlay's quads, and the rectangle matches the fixture's
    // default screen size.
    ui->BuildQuads({nullptr, Rect(0, 0, 64, 64)}, batch);
    return batch;
  }
  /// The vertex colours of the batch, one per quad (its first vertex), in draw order.
  std::vector<Color32> QuadColours(const QuadBatch& b) const {
    std::vector<Color32> out;
    // Each quad has four vertices, so a step of 4 visits the first vertex of each one.
    for (std::size_t i = 0; i < b.vertices().size(); i += 4) out.push_back(b.vertices()[i].color);
    return out;
  }

  Camera& AddCamera(const std::string& name) {
    GameObject& o = world->CreateObject(name);
    o.transform().SetPosition({0, 0, -20});
    return o.AddComponent<Camera>();
  }

  QuadBatch batch;
};

// Walks one canvas through its modes and checks both places the renderer can be registered: the
// overlay list and a camera's list. A frame runs after each change before the check, while Detach
// is checked at once.
TEST_F(UIRendererTest, EachCanvasDrawsWhereItsModeSays) {
  Camera& uiCamera = AddCamera("ui camera");
  Frame();
  EXPECT_TRUE(InOverlay(*ui)) << "an overlay canvas draws over the screen";
  EXPECT_FALSE(DrawsThrough(uiCamera, *ui));

  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  Frame();
  EXPECT_TRUE(InOverlay(*ui)) << "a camera canvas without a camera draws as an overlay";

  canvas->SetWorldCamera(&uiCamera);
  Frame();
  EXPECT_FALSE(InOverlay(*ui));
  EXPECT_TRUE(DrawsThrough(uiCamera, *ui));

  Camera& other = AddCamera("other camera");
  canvas->SetWorldCamera(&other);
  Frame();
  EXPECT_FALSE(DrawsThrough(uiCamera, *ui)) << "the old camera is left";
  EXPECT_TRUE(DrawsThrough(other, *ui));

  ui->Detach();
  EXPECT_FALSE(DrawsThrough(other, *ui));
  EXPECT_FALSE(InOverlay(*ui));
}

TEST_F(UIRendererTest, ACameraDestroyedWithItsCanvasIsNotTouchedAgain) {
  // The sanitizers catch a renderer that tells a dead camera to forget it.
  RectTransform& root = CreateUIObject(*world, "camera canvas");
  // The camera is a child of the canvas object, so destroying the root takes both while the
  // renderer is still registered with that camera.
  GameObject& cameraObject = world->CreateObject("its camera", &root);
  Camera& own = cameraObject.AddComponent<Camera>();
  Canvas& second = root.gameObject().AddComponent<Canvas>();
  second.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  second.SetWorldCamera(&own);
  Frame();
  // Without this registration the destruction below would prove nothing, so the test stops here if
  // it is absent.
  ASSERT_TRUE(DrawsThrough(own, *ui));
  // From here on `own` and `second` may dangle, so the remaining checks look only at the overlay.
  world->Destroy(root.gameObject());
  Frame();
  Frame();
  ui->Detach();
  EXPECT_FALSE(InOverlay(*ui));
}

TEST_F(UIRendererTest, GraphicsDrawBackToFrontBySortingOrderThenHierarchy) {
  // The front canvas and its blue image are made first but must be drawn last, so creation order
  // cannot pass for sorting order.
  RectTransform& other = CreateUIObject(*world, "second canvas");
  Canvas& front = other.gameObject().AddComponent<Canvas>();
  front.SetSortingOrder(2);
  RectTransform& onFront = CreateUIObject(*world, "on front", &other);
  onFront.gameObject().AddComponent<Image>().SetColor(Color::Blue());
  AddImage("a", 0, 0, 10, 10, Color::Red());
  Image& b = AddImage("b", 0, 0, 10, 10, Color::Green());
  AddImage("b's child", 0, 0, 5, 5, Color::White(), &b.rectTransform());
  // A nested canvas with its own order lifts its subtree above the first canvas's others.
  RectTransform& lifted = Box("lifted", 0, 0, 10, 10);
  Canvas& nested = lifted.gameObject().AddComponent<Canvas>();
  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(1);
  lifted.gameObject().AddComponent<Image>().SetColor(Color::Black());
  // As first sibling, the black image would be drawn before red by hierarchy alone. Only its own
  // sorting order of 1 moves it behind white in the list.
  lifted.SetAsFirstSibling();

  // The first canvas gives red, green and then green's child white, parents before children. The
  // nested canvas of order 1 follows with black, and the canvas of order 2 ends with blue.
  const std::vector<Color32> expected = {Color32::From(Color::Red()), Color32::From(Color::Green()),
                                         Color32::From(Color::White()), Color32::From(Color::Black()),
                                         Color32::From(Color::Blue())};
  EXPECT_EQ(QuadColours(Overlay()), expected);
}

TEST_F(UIRendererTest, CanvasGroupsMultiplyAlphaAndInvisibleGraphicsAreLeftOut) {
  RectTransform& group = Box("group", 0, 0, 64, 64);
  CanvasGroup& g = group.gameObject().AddComponent<CanvasGroup>();
  g.SetAlpha(0.5f);
  AddImage("half", 0, 0, 10, 10, Color(1, 1, 1, 0.5f), &group);
  AddImage("clear", 0, 0, 10, 10, Color(1, 1, 1, 0), &group);
  AddImage("off the canvas", 100, 100, 10, 10, Color::White(), &group);
  const QuadBatch& b = Overlay();
  // Two triangles are one quad, that of "half". The image with zero alpha adds none, nor does the
  // one at (100, 100), which lies outside the 64 x 64 canvas.
  ASSERT_EQ(b.triangleCount(), 2u);
  // The product 0.25 on a scale of 255 is 63.75, which is rounded to 64.
  EXPECT_EQ(b.vertices()[0].color.a, 64);  // 0.5 x 0.5
  g.SetAlpha(0.0f);
  EXPECT_EQ(Overlay().triangleCount(), 0u);
}

TEST_F(UIRendererTest, TexturesAndMaterialsComeFromTheGraphics) {
  Texture2D sheet(4, 4), photo(2, 2);
  // The lookup knows only "sheet" and returns null for other names, which is how the "nowhere"
  // sprite ends up without a texture.
  UIRenderer::SetTextureLookup([&](std::string_view name) -> const Texture* { return name == "sheet" ? &sheet : nullptr; });
  Sprite icon;
  icon.name = "icon";
  icon.texture = "sheet";
  icon.textureSize = {4, 4};
  icon.rect = {0, 0, 2, 2};
  Sprite unknown = icon;
  unknown.texture = "nowhere";
  Material own(ContentShaders().Get("UI"), "own");

  AddImage("icon", 0, 0, 10, 10, Color::White()).SetSprite(&icon);
  AddImage("unknown", 0, 0, 10, 10, Color::White()).SetSprite(&unknown);
  Image& plain = AddImage("plain", 0, 0, 10, 10, Color::White());
  plain.SetMaterial(&own);
  Box("photo", 0, 0, 10, 10).gameObject().AddComponent<RawImage>().SetTexture(&photo);

  const QuadBatch& b = Overlay();
  // A run holds one texture and one material. Neighbours here differ in at least one of them, so
  // four images give four runs in the order they were added.
  ASSERT_EQ(b.runs().size(), 4u);
  EXPECT_EQ(b.runs()[0].texture, &sheet);
  EXPECT_EQ(b.runs()[0].material, &ui->defaultMaterial());
  // Vertex 2 is the corner opposite vertex 0. The sprite is 2 wide on a sheet 4 wide, so its right
  // edge lies at 2 / 4 = 0.5.
  EXPECT_EQ(b.vertices()[2].uv.x, 0.5f) << "the sprite's part of the sheet";
  EXPECT_EQ(b.runs()[1].texture, nullptr) << "an unknown texture draws the material's white";
  EXPECT_EQ(b.runs()[2].material, &own);
  EXPECT_EQ(b.runs()[3].texture, &photo);
}

TEST_F(UIRendererTest, ImagesOfOneTextureInARowShareADraw) {
  Texture2D sheet(4, 4);
  UIRenderer::SetTextureLookup([&](std::string_view) -> const Texture* { return &sheet; });
  Sprite icon;
  icon.name = icon.texture = "sheet";
  icon.textureSize = {4, 4};
  icon.rect = {0, 0, 4, 4};
  // The images stand 6 units apart, so the last one covers 54 to 59 and still fits the 64-wide
  // canvas. None is left out, and ten quads make the 20 triangles expected below.
  for (int i = 0; i < 10; ++i) AddImage("icon " + std::to_string(i), i * 6.0f, 0, 5, 5, Color::White()).SetSprite(&icon);
  const QuadBatch& b = Overlay();
  EXPECT_EQ(b.runs().size(), 1u);
  EXPECT_EQ(b.triangleCount(), 20u);
}

TEST_F(UIRendererTest, TextsDrawWithTheirFontsAtlasesAndUnknownFontsFail) {
  Text& text = AddText("label", 0, 0, 64, 64, "a<b>b</b>", 12);
  const FontFamily& family = ContentFonts().Get("Default");
  const QuadBatch& b = Overlay();
  // The bold tag splits the label: the plain "a" uses the regular atlas and the tagged "b" the
  // bold one, and two textures cannot share a run.
  ASSERT_EQ(b.runs().size(), 2u);
  EXPECT_EQ(b.runs()[0].texture, &family.regular().texture());
  EXPECT_EQ(b.runs()[1].texture, &family.bold().texture());
  text.SetFont("Bold");
  text.SetText("ab");
  EXPECT_EQ(Overlay().runs()[0].texture, &ContentFonts().Get("Bold").regular().texture());
  text.SetFont("Comic");
  try {
    // SetFont accepts the unknown name outside the try block. The error is expected only here,
    // when the quads are built and the font is looked up.
    Overlay();
    ADD_FAILURE() << "no error for an unknown font";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Font \"Comic\" is not listed in"), std::string::npos) << e.what();
  }
}

// Projects the built world-space corners back through the camera, so one set of expected pixels
// serves both projections and a turned camera.
TEST_F(UIRendererTest, ACameraCanvasFillsItsCamerasViewOnItsPlane) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 euler;
  };
  const Case cases[] = {
      {"perspective", false, {0, 0, 0}},
      {"orthographic", true, {0, 0, 0}},
      {"perspective, turned", false, {20, -35, 0}},
  };
  Camera& view = AddCamera("view");
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(&view);
  canvas->SetPlaneDistance(7);
  // Canvas units equal pixels here, so the lower-left corner must project to (10, 40) and the
  // opposite one to (10 + 20, 40 + 8) = (30, 48).
  AddImage("image", 10, 40, 20, 8, Color::White());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetOrthographic(c.orthographic);
    view.transform().SetEulerAngles(c.euler);
    batch.Clear();
    // No frame runs after the camera is changed, so the build itself has to use the camera's
    // current projection and rotation.
    ui->BuildQuads({&view, view.pixelRect()}, batch);
    ASSERT_EQ(batch.vertices().size(), 4u);
    const Vector3 corner = view.WorldToScreenPoint(batch.vertices()[0].position);  // bottom left
    EXPECT_NEAR(corner.x, 10, 1e-3);
    EXPECT_NEAR(corner.y, 40, 1e-3);
    EXPECT_NEAR(corner.z, 7, 1e-3) << "on the plane";
    const Vector3 opposite = view.WorldToScreenPoint(batch.vertices()[2].position);
    EXPECT_NEAR(opposite.x, 30, 1e-3);
    EXPECT_NEAR(opposite.y, 48, 1e-3);
    // This refills the same batch for the screen overlay, so the camera's vertices must be checked
    // before it.
    Overlay();
    EXPECT_EQ(batch.triangleCount(), 0u) << "nothing of it over the screen";
  }
}

TEST_F(UIRendererTest, EveryRenderOfAFrameSeesTheLatestChanges) {
  // Tools render without running frames: a second render of one frame rebuilds the list.
  Image& image = AddImage("image", 0, 0, 10, 10, Color::Red());
  // Using at() makes an empty batch throw and fail the test instead of reading past the end.
  EXPECT_EQ(QuadColours(Overlay()).at(0), Color32::From(Color::Red()));
  image.SetColor(Color::Green());
  EXPECT_EQ(QuadColours(Overlay()).at(0), Color32::From(Color::Green()));
}

TEST_F(UIRendererTest, TheSceneRendererDrawsTheUiThroughTheOverlayPass) {
  AddImage("image", 0, 0, 10, 10, Color::Red());
  AddText("label", 0, 20, 64, 20, "Score", 12);
  Frame();
  const RenderFrame& frame = renderer->frame();
  ASSERT_EQ(frame.passes.size(), 2u) << "the scene camera and the overlay";
  // The image does not use the font's atlas, so it cannot share a draw with the glyphs. The five
  // glyphs of "Score" together take one.
  EXPECT_EQ(frame.passes[1].drawCount, 2u) << "the image, then the text's glyphs";
}

// Uses no fixture because it tests the constructor that loads shaders and fonts from a folder
// itself. A folder that does not exist must raise an error containing its path.
TEST(UIRendererContent, TheContentsShaderAndFontsAreFoundUnderTheContentFolder) {
  World world;
  UIRenderer ui(world, std::string(ORVANE_SOURCE_DIR) + "/content");
  EXPECT_EQ(ui.defaultMaterial().shader().name(), "UI");
  EXPECT_TRUE(ui.fonts().Contains("Bold"));
  const std::string missing = std::string(ORVANE_SOURCE_DIR) + "/no-such-content";
  try {
    UIRenderer broken(world, missing);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::test
