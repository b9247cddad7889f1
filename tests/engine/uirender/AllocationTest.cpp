// Heap allocations of drawing a full UI in steady state, counted by replacing the global operator
// new for this test binary alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "engine/uirender/WorldGraphicsRenderer.h"
#include "tests/engine/uirender/UIRenderFixture.h"

// Every form of the global operator new counts into orvane::bench::allocations (linked in).
namespace {
using orvane::bench::allocations;
}

namespace engine::test {
namespace {

// The 540 x 960 screen is half of the 1080 x 1920 reference resolution in both directions, so a
// canvas scaled to the screen size has a factor of 0.5 whichever side it matches.
class UIAllocation : public UIRenderFixture {
 protected:
  UIAllocation() : UIRenderFixture(540, 960) {}
};

// Builds a menu mixing sliced, filled and plain images, rich text and a raw image under one fading
// group, warms it up, then requires 60 further frames to leave the allocation counter unchanged.
TEST_F(UIAllocation, DrawingAFullUiDoesNotAllocateInSteadyState) {
  Texture2D sheet(64, 64);
  UIRenderer::SetTextureLookup([&](std::string_view name) -> const Texture* { return name == "sheet" ? &sheet : nullptr; });
  Sprite panel;
  panel.name = "panel";
  panel.texture = "sheet";
  panel.textureSize = {64, 64};
  panel.rect = {0, 0, 32, 32};
  panel.border = {8, 8, 8, 8};
  // The icon keeps the panel's texture and rectangle and drops only the border.
  Sprite icon = panel;
  icon.name = "icon";
  icon.border = {};

  canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080, 1920});
  RectTransform& group = Box("menu", 0, 0, 1080, 1920);
  CanvasGroup& fade = group.gameObject().AddComponent<CanvasGroup>();
  Image& back = AddImage("panel", 40, 1400, 1000, 400, Color::White(), &group);
  back.SetSprite(&panel);
  back.SetType(ImageType::Sliced);
  // Three rows of eight: the last icon, i = 23, lands at x = 80 + 7 * 120 = 920 and y = 1200 - 2 *
  // 80 = 1040.
  for (int i = 0; i < 24; ++i) {
    AddImage("icon", 80.0f + static_cast<float>(i % 8) * 120.0f, 1200.0f - static_cast<float>(i / 8) * 80.0f, 96, 64,
             Color::White(), &group)
        .SetSprite(&icon);
  }
  Image& bar = AddImage("progress", 80, 120, 900, 48, Color::Green(), &group);
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  std::vector<Text*> texts;
  for (int i = 0; i < 12; ++i) {
    texts.push_back(&AddText("text", 80, 240.0f + static_cast<float>(i) * 56.0f, 900, 56,
                             "Level <b>12</b>  Coins <color=#FFD000>3400</color>", 40, &group));
  }
  for (int i = 0; i < 12; ++i) {
    AddImage("button", 80.0f + static_cast<float>(i % 4) * 240.0f, 1000.0f + static_cast<float>(i / 4) * 70.0f, 200,
             60, Color::White(), &group);
  }
  Box("photo", 0, 0, 100, 100, &group).gameObject().AddComponent<RawImage>().SetTexture(&sheet);

  const auto animate = [&](int frame) {
    // What a running menu changes every frame: a fill, a fade, a counter of the same length.
    bar.SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
    fade.SetAlpha(0.5f + 0.5f * static_cast<float>(frame % 2));
    texts[0]->SetText(frame % 2 == 0 ? "Level <b>12</b>  Coins <color=#FFD000>3401</color>"
                                     : "Level <b>12</b>  Coins <color=#FFD000>3400</color>");
  };
  // Warm-up: first-time allocations, such as buffers growing to their working size, happen here,
  // before the counter is read.
  for (int i = 0; i < 10; ++i) {
    animate(i);
    Frame();
  }
  // Without this check, a frame that drew nothing would pass the test with no allocations.
  ASSERT_GT(renderer->frame().draws.size(), 0u);
  const long before = allocations.load();
  // The counted frames change the fill, from 0 to 0.59, and the fade, but leave the texts alone;
  // text changes happen in the warm-up only.
  for (int i = 0; i < 60; ++i) {
    bar.SetFillAmount(static_cast<float>(i % 100) / 100.0f);
    fade.SetAlpha(0.5f + 0.5f * static_cast<float>(i % 2));
    Frame();
  }
  EXPECT_EQ(allocations.load() - before, 0) << "allocations in 60 frames";
}

// The same measurement for graphics placed in the world: 40 sprites and 8 labels, seen by a moving
// camera. Here the counted frames run the full animation, text change included.
TEST_F(UIAllocation, DrawingWorldSpritesAndTextsDoesNotAllocateInSteadyState) {
  WorldGraphicsRenderer graphics(*world, ContentShaders().Get("UI"), ContentFonts());
  graphics.Attach();
  Sprite gate;
  gate.name = "gate";
  gate.texture = "white";
  gate.textureSize = {64, 64};
  gate.rect = {0, 0, 64, 64};
  gate.border = {8, 8, 8, 8};
  // 64 pixels at 64 pixels per unit make the sprite's natural size one unit square.
  gate.pixelsPerUnit = 64;
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 40; ++i) {
    GameObject& o = world->CreateObject("gate");
    // Five columns, x from -2 to 2, each sprite one unit deeper than the last: i = 7 stands at x =
    // 0, z = 7.
    o.transform().SetPosition({static_cast<float>(i % 5) - 2.0f, 0.0f, static_cast<float>(i)});
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite(&gate);
    s.SetDrawMode(i % 2 == 0 ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple);
    s.SetSize({2, 1});
    sprites.push_back(&s);
  }
  TextMesh* counter = nullptr;
  for (int i = 0; i < 8; ++i) {
    GameObject& o = world->CreateObject("label");
    o.transform().SetPosition({0.0f, 1.0f, static_cast<float>(i) * 3.0f});
    TextMesh& t = o.AddComponent<TextMesh>();
    t.SetText("x2 <b>+10</b>");
    t.SetCharacterSize(0.02f);
    t.SetAnchor(TextAnchor::MiddleCenter);
    // Overwritten on every pass, so the animated label ends up being the last one, at z = 21.
    counter = &t;
  }
  const auto animate = [&](int frame) {
    sprites[0]->SetColor(frame % 2 == 0 ? Color::Red() : Color::Blue());
    counter->SetText(frame % 2 == 0 ? "x2 <b>+10</b>" : "x3 <b>+10</b>");
    // The camera creeps from z = -5 to -4.1 and jumps back every ten frames.
    camera->transform().SetPosition({0.0f, 2.0f, -5.0f + static_cast<float>(frame % 10) * 0.1f});
  };
  // Ten frames cover one full camera cycle and both colours and texts, so the 60 counted frames,
  // six more cycles, only repeat states already drawn.
  for (int i = 0; i < 10; ++i) {
    animate(i);
    Frame();
  }
  ASSERT_GT(graphics.lastDrawn(), 10u);
  // Read after the assertion, so nothing the check itself allocates is counted.
  const long before = allocations.load();
  for (int i = 0; i < 60; ++i) {
    animate(i);
    Frame();
  }
  EXPECT_EQ(allocations.load() - before, 0) << "allocations in 60 frames";
}

}  // namespace
}  // namespace engine::test
