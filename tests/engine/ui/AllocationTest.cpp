// Heap allocations of UI routing in steady state, counted by replacing the global operator new
// for this test binary alone.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

// Every form of the global operator new counts into orvane::bench::allocations (linked in).
namespace {
using orvane::bench::allocations;
}

using namespace engine;

namespace {

// Counts every kind of event it takes.
struct Counter : Component,
                 PointerEnterHandler,
                 PointerExitHandler,
                 PointerDownHandler,
                 PointerUpHandler,
                 PointerClickHandler,
                 PointerMoveHandler,
                 SelectHandler,
                 BeginDragHandler,
                 DragHandler,
                 EndDragHandler {
  // One total for all the handlers: the test needs to know that events arrived, not which. The
  // handlers only increment it, so they add no allocations of their own to the measurement.
  long events = 0;
  void OnPointerEnter(const PointerEventData&) override { ++events; }
  void OnPointerExit(const PointerEventData&) override { ++events; }
  void OnPointerDown(const PointerEventData&) override { ++events; }
  void OnPointerUp(const PointerEventData&) override { ++events; }
  void OnPointerClick(const PointerEventData&) override { ++events; }
  void OnPointerMove(const PointerEventData&) override { ++events; }
  void OnSelect(const PointerEventData&) override { ++events; }
  void OnBeginDrag(const PointerEventData&) override { ++events; }
  void OnDrag(const PointerEventData&) override { ++events; }
  void OnEndDrag(const PointerEventData&) override { ++events; }
};

TEST(UIAllocation, RoutingAFrameDoesNotAllocateInSteadyState) {
  World world;
  // Same size as the reference resolution below, so the scale is 1 and the pointer positions in
  // pixels can be read as canvas units.
  world.input().SetScreen(1080, 1920, 160.0f);
  RectTransform& root = CreateUIObject(world, "Canvas");
  Canvas& canvas = root.gameObject().AddComponent<Canvas>();
  canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas.SetReferenceResolution({1080, 1920});
  world.CreateObject("EventSystem").AddComponent<UIEventSystem>();

  // A screen's worth: a pad, panels under groups, a grid of buttons with labels.
  Image& pad = CreateUIObject(world, "Pad", &root).gameObject().AddComponent<Image>();
  // Stretched over the whole canvas, the pad can receive the pointer wherever no button lies.
  pad.rectTransform().SetAnchors({0, 0}, {1, 1});
  pad.rectTransform().SetSizeDelta({0, 0});
  Counter& padCounter = pad.gameObject().AddComponent<Counter>();
  long buttonEvents = 0;
  std::vector<Counter*> counters;
  for (int panel = 0; panel < 4; ++panel) {
    RectTransform& p = CreateUIObject(world, "Panel " + std::to_string(panel), &root);
    // Each panel takes a quarter of the height: panel 1 spans y 480 to 960.
    p.SetAnchors({0, 0.25f * static_cast<float>(panel)}, {1, 0.25f * static_cast<float>(panel + 1)});
    p.SetSizeDelta({0, 0});
    p.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
    for (int i = 0; i < 12; ++i) {
      RectTransform& b = CreateUIObject(world, "Button", &p);
      b.SetAnchors({0, 0}, {0, 0});
      b.SetPivot({0, 0});
      b.SetSizeDelta({80, 80});
      // Buttons are 80 wide at a pitch of 90, leaving gaps of 10. The last one spans x 1000 to
      // 1080, just inside the screen.
      b.SetAnchoredPosition({10.0f + 90.0f * static_cast<float>(i), 10.0f});
      b.gameObject().AddComponent<Image>();
      counters.push_back(&b.gameObject().AddComponent<Counter>());
      // Labels are not raycast targets, so the pointer reaches the button beneath them.
      CreateUIObject(world, "Label", &b).gameObject().AddComponent<Image>().SetRaycastTarget(false);
    }
  }

  // One cycle: hover across buttons, a press that drags, a release, quiet frames.
  auto cycle = [&] {
    for (int i = 0; i < 12; ++i) {
      // The centre of button i in the bottom panel. A frame runs after each move, so each hover
      // change is routed on its own.
      world.input().Push({PointerEvent::Kind::Move, {50.0f + 90.0f * static_cast<float>(i), 50.0f}});
      world.RunFrame(1.0f / 60.0f);
    }
    // Centre of the first button in panel 1: 480 + 10 + 40 = 530.
    world.input().Push({PointerEvent::Kind::Down, {50.0f, 530.0f}});
    world.RunFrame(1.0f / 60.0f);
    for (int i = 0; i < 10; ++i) {
      // The first move stays on the pressed spot. The later ones travel to x 230, over the second
      // button and onto the third.
      world.input().Push({PointerEvent::Kind::Move, {50.0f + 20.0f * static_cast<float>(i), 530.0f}});
      world.RunFrame(1.0f / 60.0f);
    }
    // Above panel 1's buttons, so over the pad. The release of the drag and a fresh press and
    // release in one place all arrive in a single frame.
    world.input().Push({PointerEvent::Kind::Up, {300.0f, 900.0f}});
    world.input().Push({PointerEvent::Kind::Down, {300.0f, 900.0f}});
    world.input().Push({PointerEvent::Kind::Up, {300.0f, 900.0f}});
    world.RunFrame(1.0f / 60.0f);
    for (int i = 0; i < 5; ++i) world.RunFrame(1.0f / 60.0f);
  };
  // Warm-up: buffers that grow on first use may allocate here, before the count is taken.
  cycle();
  cycle();
  const long before = allocations.load();
  // Each cycle runs 29 frames (12 + 1 + 10 + 1 + 5), so the measurement covers 580.
  for (int i = 0; i < 20; ++i) cycle();
  const long during = allocations.load() - before;
  for (Counter* c : counters) buttonEvents += c->events;
  // Zero allocations would prove nothing if no event had been delivered, so both the buttons and
  // the pad must have received some.
  EXPECT_GT(buttonEvents, 0);
  EXPECT_GT(padCounter.events, 0);
  EXPECT_GT(before, 0);  // the counter counts: setting up allocated
  EXPECT_EQ(0, during) << "heap allocations in 20 cycles of routing";
}

}  // namespace
