// Routing of one pointer to UI handlers: press, release and click; enter and exit; bubbling to
// ancestors; dragging; selection; touch-screen hover; objects that vanish; the headless host's
// scripted input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;
using Kind = PointerEvent::Kind;

// Records drag and move events with their deltas, and the press/click it also takes.
class Dragger : public Component,
                public PointerDownHandler,
                public PointerUpHandler,
                public PointerClickHandler,
                public BeginDragHandler,
                public DragHandler,
                public EndDragHandler,
                public PointerMoveHandler {
 public:
  explicit Dragger(Events& log) : log_(log) {}
  void OnPointerDown(const PointerEventData&) override { Log("down"); }
  void OnPointerUp(const PointerEventData&) override { Log("up"); }
  void OnPointerClick(const PointerEventData&) override { Log("click"); }
  void OnBeginDrag(const PointerEventData& d) override { Log("begin", d); }
  void OnDrag(const PointerEventData& d) override { Log("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Log("end", d); }
  void OnPointerMove(const PointerEventData& d) override { Log("move", d); }

 private:
  void Log(const std::string& what) { log_.push_back(gameObject().name() + ":" + what); }
  void Log(const std::string& what, const PointerEventData& d) {
    Log(what + " " + std::to_string(static_cast<int>(d.delta.x)) + "," + std::to_string(static_cast<int>(d.delta.y)) +
        (d.dragging ? " dragging" : ""));
  }
  std::vector<std::string>& log_;
};

// On click: deactivates its object and activates another one.
class Swapper : public Component, public PointerClickHandler {
 public:
  explicit Swapper(GameObject& next) : next_(next) {}
  void OnPointerClick(const PointerEventData&) override {
    gameObject().SetActive(false);
    next_.SetActive(true);
  }

 private:
  GameObject& next_;
};

class Routing : public UIFixture {};

TEST_F(Routing, ClickOnlyWhenReleasedOverTheElementThatWasPressed) {
  AddButton("A", 0, 0, 100, 100);
  AddButton("B", 200, 0, 100, 100);

  Down(50, 50);
  Up(60, 60);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down", "A:up", "A:click"}), TakeLog());

  // Pressed on A, released on B: A lets go, nobody clicks.
  Down(50, 50);
  Move(250, 50);
  Up(250, 50);
  EXPECT_EQ((Events{"A:down", "A:exit", "B:enter", "A:up"}), TakeLog());

  // Pressed on B, dragged out and back in: still a click.
  Down(250, 50);
  Move(500, 500);
  Move(260, 40);
  Up(260, 40);
  EXPECT_EQ((Events{"A:deselect", "B:select", "B:down", "B:exit", "B:enter", "B:up", "B:click"}), TakeLog());

  // Pressed on nothing: the selection clears; a release over A neither ups nor clicks it.
  Down(700, 700);
  Up(50, 50);
  EXPECT_EQ((Events{"B:exit", "B:deselect", "A:enter"}), TakeLog());
  EXPECT_EQ(nullptr, events->selectedObject());
}

TEST_F(Routing, EnterAndExitFollowThePointerAcrossElementsAndAncestors) {
  Recorder& outer = AddButton("Outer", 0, 0, 400, 400);
  AddButton("Inner", 100, 100, 100, 100, static_cast<RectTransform*>(&outer.transform()));
  AddButton("Next", 500, 0, 100, 100);

  Move(10, 10);
  Move(150, 150);   // into the child: the parent stays entered
  Move(300, 300);   // out of the child, still in the parent
  Move(550, 50);    // to the next element
  Move(800, 800);   // off the UI
  EXPECT_EQ((Events{"Outer:enter", "Inner:enter", "Inner:exit", "Outer:exit", "Next:enter", "Next:exit"}), TakeLog());

  // Straight into the child: deepest first.
  Move(150, 150);
  EXPECT_EQ((Events{"Inner:enter", "Outer:enter"}), TakeLog());
  EXPECT_TRUE(events->IsPointerOverUI());
  EXPECT_EQ("Inner", events->hoveredObject()->name());
  Move(900, 900);
  EXPECT_EQ((Events{"Inner:exit", "Outer:exit"}), TakeLog());
  EXPECT_FALSE(events->IsPointerOverUI());
}

TEST_F(Routing, EventsBubbleToTheNearestAncestorThatHandlesThem) {
  Recorder& button = AddButton("Button", 0, 0, 200, 100);
  auto& buttonRect = static_cast<RectTransform&>(button.transform());
  AddImage("Label", 10, 10, 50, 50, &buttonRect);  // no handlers: the button takes its touches
  Image& icon = AddImage("Icon", 100, 10, 50, 50, &buttonRect);
  icon.gameObject().AddComponent<Recorder>(log).SetEnabled(false);  // a disabled handler does not count

  Down(20, 20);
  Up(20, 20);
  Down(120, 20);
  Up(120, 20);
  EXPECT_EQ((Events{"Button:enter", "Button:select", "Button:down", "Button:up", "Button:click", "Button:down",
                 "Button:up", "Button:click"}),
            TakeLog());
}

TEST_F(Routing, DragStartsPastTheThresholdAndCarriesTheDelta) {
  Image& pad = AddImage("Pad", 0, 0, 1080, 1920);
  pad.gameObject().AddComponent<Dragger>(log);
  pad.SetColor(Color::Clear());

  Down(100, 100);
  Move(103, 100);  // 3 px: not yet a drag
  Move(115, 100);  // 15 px from the press
  Push(Kind::Move, 120, 105);
  Push(Kind::Move, 120, 105);  // no travel: no move, no drag
  Frame();
  Up(120, 105);
  EXPECT_EQ((Events{"Pad:down", "Pad:move 3,0", "Pad:move 12,0", "Pad:begin 12,0 dragging", "Pad:drag 12,0 dragging",
                 "Pad:move 5,5 dragging", "Pad:drag 5,5 dragging", "Pad:up", "Pad:click", "Pad:end 0,0 dragging"}),
            TakeLog());
  const PointerEventData p = events->pointer();
  EXPECT_EQ(Vector2(100, 100), p.pressPosition);
  EXPECT_EQ(Vector2(120, 105), p.position);
  EXPECT_FALSE(p.dragging);
  EXPECT_FALSE(p.pressed);
}

TEST_F(Routing, ADragTakesThePressAwayFromTheControlUnderIt) {
  RectTransform& list = AddImage("List", 0, 0, 500, 500).rectTransform();
  list.gameObject().AddComponent<Dragger>(log);
  AddButton("Item", 0, 0, 500, 100, &list);

  Down(50, 50);
  Move(50, 80);
  Up(50, 80);
  EXPECT_EQ((Events{"Item:enter", "Item:select", "Item:down", "List:move 0,30", "List:begin 0,30 dragging", "Item:up",
                 "List:drag 0,30 dragging", "List:end 0,0 dragging"}),
            TakeLog());
}

TEST_F(Routing, InactiveDisabledAndBlockedElementsAreNotHit) {
  Recorder& a = AddButton("A", 0, 0, 100, 100);
  a.gameObject().SetActive(false);
  Down(50, 50);
  Up(50, 50);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(events->IsPointerOverUI());

  a.gameObject().SetActive(true);
  a.gameObject().GetComponent<Image>()->SetEnabled(false);  // no graphic, nothing to hit
  Down(50, 50);
  Up(50, 50);
  EXPECT_TRUE(TakeLog().empty());

  a.gameObject().GetComponent<Image>()->SetEnabled(true);
  CanvasGroup& group = canvasRect->gameObject().AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  Down(50, 50);
  Up(50, 50);
  EXPECT_TRUE(TakeLog().empty());
  group.SetBlocksRaycasts(true);
  group.SetInteractable(false);  // advice for controls: routing still delivers
  Down(50, 50);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down"}), TakeLog());
}

TEST_F(Routing, ATransparentFullScreenPadTakesWhatNothingAboveTakes) {
  Image& padImage = AddImage("Pad", 0, 0, 0, 0);
  padImage.rectTransform().SetAnchors({0, 0}, {1, 1});
  padImage.rectTransform().SetSizeDelta({0, 0});
  padImage.SetColor(Color::Clear());
  padImage.gameObject().AddComponent<Recorder>(log);
  AddButton("Play", 400, 400, 200, 100);
  padImage.transform().SetAsFirstSibling();

  Down(500, 450);
  Up(500, 450);
  Down(1000, 1800);
  Up(1000, 1800);
  EXPECT_EQ((Events{"Play:enter", "Play:select", "Play:down", "Play:up", "Play:click", "Play:exit", "Pad:enter",
                 "Play:deselect", "Pad:select", "Pad:down", "Pad:up", "Pad:click"}),
            TakeLog());
  EXPECT_TRUE(events->IsPointerOverUI());
}

TEST_F(Routing, TouchScreensHoverOnlyWhileTheFingerIsDown) {
  events->SetOptions({10.0f, true, 0.3});
  AddButton("A", 0, 0, 100, 100);
  Move(50, 50);  // no finger: no hover
  EXPECT_TRUE(TakeLog().empty());
  Down(50, 50);
  EXPECT_TRUE(events->IsPointerOverUI());
  Up(50, 50);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down", "A:up", "A:click", "A:exit"}), TakeLog());
  EXPECT_FALSE(events->IsPointerOverUI());
  Frame();  // a still pointer after the release hovers nothing
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Routing, HoverFollowsTheUIUnderAStillPointer) {
  Recorder& a = AddButton("A", 0, 0, 100, 100);
  auto& rt = static_cast<RectTransform&>(a.transform());
  Move(50, 50);
  rt.SetAnchoredPosition({500, 500});  // the element slides away from the pointer
  Frame();
  rt.SetAnchoredPosition({0, 0});
  Frame();
  // An element that is deactivated gets no exit (inactive objects receive nothing).
  a.gameObject().SetActive(false);
  Frame();
  a.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ((Events{"A:enter", "A:exit", "A:enter", "A:enter"}), TakeLog());
}

TEST_F(Routing, HandlersThatChangeTheUIAreSeenByTheNextEventOfTheFrame) {
  GameObject& second = AddButton("Second", 0, 0, 100, 100).gameObject();
  Image& first = AddImage("First", 0, 0, 100, 100);
  first.gameObject().AddComponent<Swapper>(second);

  second.SetActive(false);
  Push(Kind::Down, 50, 50);
  Push(Kind::Up, 50, 50);  // clicks First, which swaps itself for Second
  Push(Kind::Down, 50, 50);
  Push(Kind::Up, 50, 50);
  Frame();
  EXPECT_EQ((Events{"Second:enter", "Second:select", "Second:down", "Second:up", "Second:click"}), TakeLog());
}

TEST_F(Routing, QuickPressesCountAsAMultiClick) {
  Recorder& a = AddButton("A", 0, 0, 100, 100);
  Down(50, 50);
  Up(50, 50);
  Down(50, 50);
  Up(50, 50);
  EXPECT_EQ(2, a.lastClickCount);
  for (int i = 0; i < 30; ++i) Frame();  // half a second
  Down(50, 50);
  Up(50, 50);
  EXPECT_EQ(1, a.lastClickCount);
  EXPECT_EQ(Vector2(50, 50), a.lastPressPosition);
}

TEST_F(Routing, APressWithoutItsReleaseIsEndedByTheNextPress) {
  AddButton("A", 0, 0, 100, 100);
  AddButton("B", 200, 0, 100, 100);
  Down(50, 50);
  Down(250, 50);
  Up(250, 50);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down", "A:up", "A:exit", "B:enter", "A:deselect", "B:select", "B:down",
                 "B:up", "B:click"}),
            TakeLog());
}

TEST_F(Routing, SelectionCanBeSetByCode) {
  Recorder& a = AddButton("A", 0, 0, 100, 100);
  events->SetSelected(&a.gameObject());
  events->SetSelected(&a.gameObject());  // already selected: nothing
  events->SetSelected(nullptr);
  EXPECT_EQ((Events{"A:select", "A:deselect"}), TakeLog());
  GameObject& plain = world.CreateObject("Plain");
  EXPECT_THROW(events->SetSelected(&plain), std::invalid_argument);
}

TEST_F(Routing, ObjectsThatVanishAreForgotten) {
  Recorder& a = AddButton("A", 0, 0, 100, 100);
  Recorder& b = AddButton("B", 200, 0, 100, 100);
  Down(50, 50);  // A hovered, selected and pressed
  TakeLog();
  world.DestroyImmediate(a.gameObject());  // between frames
  EXPECT_EQ(nullptr, events->pressedObject());
  EXPECT_EQ(nullptr, events->selectedObject());
  EXPECT_FALSE(events->IsPointerOverUI());
  Up(50, 50);
  Move(250, 50);
  EXPECT_EQ((Events{"B:enter"}), TakeLog());

  // Destroyed during a frame: forgotten when the frame ends.
  struct Destroyer : Component, PointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { world().Destroy(gameObject()); }
  };
  b.gameObject().AddComponent<Destroyer>();
  Down(250, 50);
  EXPECT_EQ(nullptr, events->pressedObject());
  Up(250, 50);
  EXPECT_EQ((Events{"B:select", "B:down"}), TakeLog());

  // The event system itself may go first; the objects it referred to live on.
  AddButton("C", 400, 0, 100, 100);
  Down(450, 50);
  world.DestroyImmediate(events->gameObject());
  world.DestroyImmediate(*world.Find("C"));
  Frame();
}

// Parts made apart may each bring an event system (the canvas template, an overlay): one routes,
// each event is delivered once, and the next one takes over when the first goes.
TEST_F(Routing, ASecondEventSystemStandsByUntilTheFirstGoes) {
  AddButton("A", 0, 0, 100, 100);
  GameObject& overlay = world.CreateObject("Overlay", nullptr, std::make_unique<RectTransform>());
  UIEventSystem& second = overlay.AddComponent<UIEventSystem>();
  EXPECT_TRUE(events->IsRouting());
  EXPECT_FALSE(second.IsRouting());

  Down(50, 50);
  Up(50, 50);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down", "A:up", "A:click"}), TakeLog());

  world.DestroyImmediate(events->gameObject());
  EXPECT_TRUE(second.IsRouting());
  Down(50, 50);
  Up(50, 50);
  EXPECT_EQ((Events{"A:enter", "A:select", "A:down", "A:up", "A:click"}), TakeLog());
}

TEST_F(Routing, ScriptedPointerInTheHeadlessHost) {
  AddButton("Play", 400, 800, 280, 120);
  HeadlessHost::Options options;
  options.frames = 6;
  options.script = {{2, ScriptedEvent::Kind::Pointer, {Kind::Down, {500, 850}}, false},
                    {3, ScriptedEvent::Kind::Pointer, {Kind::Move, {520, 860}}, false},
                    {4, ScriptedEvent::Kind::Pointer, {Kind::Up, {520, 860}}, false}};
  HeadlessHost host(options);
  int frameOfClick = 0;
  host.afterFrame = [&](World& w) {
    if (frameOfClick == 0 && !log.empty() && log.back() == "Play:click") frameOfClick = static_cast<int>(w.clock().frameCount);
  };
  EXPECT_EQ(6, host.Run(world));
  EXPECT_EQ((Events{"Play:enter", "Play:select", "Play:down", "Play:up", "Play:click"}), TakeLog());
  EXPECT_EQ(4, frameOfClick);
}

}  // namespace
}  // namespace engine::test
