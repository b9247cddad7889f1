/*
 * Builds and tears down the small world that the UI drawing tests render, and fills its canvas
 * with boxes, images and texts. SetUp makes the device first because the scene renderer is built
 * on it, then the world with its camera and canvas, and last the UI renderer, which takes the
 * shared shader and fonts. The helpers place objects through one box routine, and a shot runs a
 * frame before it reads the pixels. TearDown also resets render state that outlives a single test.
 */
#include "tests/engine/uirender/UIRenderFixture.h"

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/null/NullRenderDevice.h"

namespace engine::test {

FontLibrary& ContentFonts() {
  static FontLibrary fonts = FontLibrary::Load(std::string(ORVANE_SOURCE_DIR) + "/content/Fonts/fonts.yaml");
  return fonts;
}

const ShaderLibrary& ContentShaders() {
  static const ShaderLibrary shaders(std::string(ORVANE_SOURCE_DIR) + "/content/Shaders");
  return shaders;
}

void UIRenderFixture::SetUp() {
  if (gl_) {
    std::string why;
    context = OffscreenGlContext::Create(&why);
    // The skip returns from SetUp with every later member still null. GoogleTest runs TearDown
    // even so, which works because resetting an empty unique_ptr does nothing.
    if (context == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be made here: " << why;
    device = std::make_unique<GlRenderDevice>(GlRenderDevice::Options{});
  } else {
    device = std::make_unique<NullRenderDevice>();
  }
  renderer = std::make_unique<SceneRenderer>(*device);
  world = std::make_unique<World>();
  world->input().SetScreen(width_, height_, 96.0f);
  GameObject& c = world->CreateObject("camera");
  c.transform().SetPosition({0, 0, -5});
  camera = &c.AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::Black());

  RectTransform& root = CreateUIObject(*world, "canvas");
  canvas = &root.gameObject().AddComponent<Canvas>();
  canvasRect = &root;
  renderer->AttachTo(*world);
  ui = std::make_unique<UIRenderer>(*world, ContentShaders().Get("UI"), ContentFonts());
  ui->Attach();
}

void UIRenderFixture::TearDown() {
  // Renderers leave the world before it goes; GPU copies go before the device.
  ui.reset();
  renderer.reset();
  world.reset();
  device.reset();
  context.reset();
  // The lookup is static, and tests install lambdas that capture their own locals. One left in
  // place would refer to dead textures in the next test.
  UIRenderer::SetTextureLookup(nullptr);
  RenderSettings::Reset();
  ShaderGlobals::Reset();
}

RectTransform& UIRenderFixture::Box(const std::string& name, float x, float y, float w, float h, RectTransform* parent) {
  RectTransform& rt = CreateUIObject(*world, name, parent != nullptr ? parent : canvasRect);
  // With both anchors and the pivot in the lower-left corner, the size delta is the whole size: x
  // = 10 and w = 20 cover 10 to 30.
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({w, h});
  rt.SetAnchoredPosition({x, y});
  return rt;
}

Image& UIRenderFixture::AddImage(const std::string& name, float x, float y, float w, float h, const Color& color,
                                 RectTransform* parent) {
  Image& image = Box(name, x, y, w, h, parent).gameObject().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

Text& UIRenderFixture::AddText(const std::string& name, float x, float y, float w, float h, const std::string& text,
                               int size, RectTransform* parent) {
  Text& t = Box(name, x, y, w, h, parent).gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  return t;
}

Bitmap UIRenderFixture::Shot() {
  Frame();
  return device->ReadPixels(nullptr);
}

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace engine::test
