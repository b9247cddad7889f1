// 2-D quads drawn by a camera's quad source over the 3-D scene: the renderer's side of the UI
// (images, text from a font atlas, clipping, screen overlays).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ScreenOverlay.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::test {
namespace {

// Draws whatever the test asks for, in screen pixels: the UI camera is orthographic with one
// unit per pixel and its origin at the bottom-left corner of the screen.
class Canvas final : public QuadSource {
 public:
  std::function<void(QuadBatch&)> build;
  // Calling an unset function throws, so build must be set before a frame is rendered with the
  // canvas attached.
  void BuildQuads(const QuadTarget&, QuadBatch& batch) override { build(batch); }
};

class GlUi : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // After a skipped base setup the scene is left alone, and ui stays null for TearDown to see.
    if (IsSkipped()) return;
    GameObject& o = world->CreateObject("ui camera");
    // Centred on (32, 32) with an orthographic half-height of 32, the camera sees 0 to 64 on both
    // axes, which makes one unit one pixel.
    o.transform().SetPosition({kSize / 2.0f, kSize / 2.0f, -10});
    ui = &o.AddComponent<Camera>();
    ui->SetOrthographic(true);
    ui->SetOrthographicSize(kSize / 2.0f);
    // With no layer in its mask the camera draws no scene objects, so it adds the quads alone to
    // the base camera's image.
    ui->SetCullingMask(0);
    camera->AddToStack(*ui);
    ui->AddQuadSource(canvas);
  }
  void TearDown() override {
    // The canvas belongs to the test and the camera to the world, so they are parted before the
    // base class takes the scene down.
    if (ui != nullptr) ui->RemoveQuadSource(canvas);
    GlFixture::TearDown();
  }
  // The right and top edges are left out, so an 8 x 8 rectangle examines exactly 64 pixels. The
  // rectangle has to lie within the image.
  int CountWhere(const Bitmap& image, const Rect& r, const std::function<bool(Color32)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) n += test(image.At(x, y)) ? 1 : 0;
    return n;
  }

  Camera* ui = nullptr;
  Canvas canvas;
};

TEST_F(GlUi, AnImageDrawsOverTheScene) {
  AddMeshObject("cube", cube, MakeMaterial("Unlit", Color::Red()), {0, 0, 0}).transform().SetLocalScale({3, 3, 3});
  Material& image = MakeMaterial("UI", Color::White());
  canvas.build = [&](QuadBatch& b) { b.AddRect(image, nullptr, {24, 24, 16, 16}, {0, 0, 1, 1}, {0, 255, 0, 255}); };
  const Bitmap shot = RenderScreen();
  EXPECT_TRUE(Near(shot.At(32, 32), {0, 255, 0, 255})) << Show(shot.At(32, 32));
  EXPECT_TRUE(Near(shot.At(18, 32), {255, 0, 0, 255})) << "the cube around it: " << Show(shot.At(18, 32));
}

TEST_F(GlUi, ATextRendersInsideItsRectangle) {
  const FontAtlas font = FontAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16.0f);
  Material& text = MakeMaterial("UI", Color::White());
  const Rect box(4, 20, 56, 24);
  canvas.build = [&](QuadBatch& b) {
    font.AppendLine(b, text, "Level 5", {box.x, box.y + 6}, 1.0f, {255, 255, 0, 255}, 0.0f, nullptr);
  };
  const Bitmap shot = RenderScreen();
  const auto inked = [](Color32 c) { return c.r > 100; };
  EXPECT_GT(CountWhere(shot, box, inked), 40);
  // The two strips span the full width below and above the box, so ink that strays up or down is
  // caught.
  EXPECT_EQ(CountWhere(shot, Rect(0, 0, kSize, box.yMin()), inked), 0);
  EXPECT_EQ(CountWhere(shot, Rect(0, box.yMax(), kSize, kSize - box.yMax()), inked), 0);
}

TEST_F(GlUi, ClippedQuadsStayInsideTheirClipRectangle) {
  Material& image = MakeMaterial("UI", Color::White());
  const Rect clip(16, 16, 8, 8);
  canvas.build = [&](QuadBatch& b) {
    b.AddRect(image, nullptr, {0, 0, 64, 64}, {0, 0, 1, 1}, {255, 255, 255, 255}, 0.0f, &clip);
  };
  const Bitmap shot = RenderScreen();
  const auto white = [](Color32 c) { return c.r > 200; };
  // The quad asks for the whole screen. Counting 64 white pixels overall and 64 inside the clip
  // means that the clip is filled and nothing white lies outside it.
  EXPECT_EQ(CountWhere(shot, Rect(0, 0, kSize, kSize), white), 64);
  EXPECT_EQ(CountWhere(shot, clip, white), 64);
}

TEST_F(GlUi, AScreenOverlayDrawsInPixelsOverEveryCamera) {
  // This test gives the fixture's canvas no build function, so the canvas is detached before a
  // frame would call it.
  ui->RemoveQuadSource(canvas);
  AddMeshObject("cube", cube, MakeMaterial("Unlit", Color::Red()), {0, 0, 0}).transform().SetLocalScale({3, 3, 3});
  Material& image = MakeMaterial("UI", Color::White());
  Canvas overlay;
  overlay.build = [&](QuadBatch& b) {
    // A counter-clockwise triangle: UI geometry shows whichever way it winds.
    const QuadVertex triangle[3] = {{{0, 0, 0}, {0, 0}, {0, 0, 255, 255}},
                                    {{64, 0, 0}, {1, 0}, {0, 0, 255, 255}},
                                    {{0, 64, 0}, {0, 1}, {0, 0, 255, 255}}};
    const std::uint32_t indices[3] = {0, 1, 2};
    b.AddTriangles(image, nullptr, triangle, indices);
  };
  ScreenOverlay::Add(*world, overlay);
  const Bitmap shot = RenderScreen();
  // The overlay is local to this test, so it is unregistered before it goes out of scope.
  ScreenOverlay::Remove(overlay);
  // The slanted edge is the line x + y = 64: (20, 20) adds up to 40 and is inside, (44, 44) to 88
  // and is outside.
  EXPECT_TRUE(Near(shot.At(20, 20), {0, 0, 255, 255})) << Show(shot.At(20, 20));  // over the cube
  EXPECT_TRUE(Near(shot.At(44, 44), {255, 0, 0, 255})) << Show(shot.At(44, 44));  // beyond the diagonal
  // The base camera, the screen overlay and the stacked UI camera, which has nothing left to draw,
  // take a pass each.
  EXPECT_EQ(device->stats().passes, 3);
}

}  // namespace
}  // namespace engine::test
