#pragma once
// A world with a root canvas drawn by a UIRenderer, on the null device or off screen on GL:
// the content's UI shader and font list, a scene camera at (0, 0, -5) looking along +Z with a
// black background, and helpers that place UI boxes in canvas units from the lower-left corner.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/FontLibrary.h"
#include "engine/uirender/UIRenderer.h"

namespace engine::test {

/// The content's fonts, baked once per test process.
FontLibrary& ContentFonts();
/// The content's shaders, loaded once per test process.
const ShaderLibrary& ContentShaders();

class UIRenderFixture : public ::testing::Test {
 protected:
  /// Screen size of the world; tests may change it before SetUp through the constructor.
  explicit UIRenderFixture(int width = 64, int height = 64, bool gl = false)
      : width_(width), height_(height), gl_(gl) {}

  void SetUp() override;
  void TearDown() override;

  /// A child of `parent` (the canvas when nullptr) with its lower-left corner at (x, y) of the
  /// parent's rectangle and a size of w x h.
  RectTransform& Box(const std::string& name, float x, float y, float w, float h, RectTransform* parent = nullptr);
  Image& AddImage(const std::string& name, float x, float y, float w, float h, const Color& color,
                  RectTransform* parent = nullptr);
  Text& AddText(const std::string& name, float x, float y, float w, float h, const std::string& text,
                int size, RectTransform* parent = nullptr);
  /// Runs one frame (the scene renderer and the UI renderer are attached to the world).
  void Frame() { world->RunFrame(1.0f / 60.0f); }
  /// Runs one frame and reads the screen back (GL fixtures only).
  Bitmap Shot();

  int width_;
  int height_;
  bool gl_;
  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<World> world;
  std::unique_ptr<UIRenderer> ui;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* canvasRect = nullptr;
};

/// Whether two colours differ by at most `tolerance` on every channel but alpha.
bool Near(Color32 a, Color32 b, int tolerance = 8);
std::string Show(Color32 c);
/// Pixels of `image` inside `r` (clipped to the image) for which `test` holds.
template <class F>
int CountWhere(const Bitmap& image, const Rect& r, F test) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.yMin())); y < std::min(image.height, static_cast<int>(r.yMax())); ++y)
    for (int x = std::max(0, static_cast<int>(r.xMin())); x < std::min(image.width, static_cast<int>(r.xMax())); ++x)
      n += test(image.At(x, y)) ? 1 : 0;
  return n;
}

}  // namespace engine::test
