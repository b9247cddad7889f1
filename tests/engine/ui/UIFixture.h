#pragma once
// A world with a screen, a root canvas and a UI event system, plus a component that records the
// pointer events it receives, for the UI tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace engine::test {

/// Logs "<object>:<event>" for every pointer event it receives.
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public SelectHandler,
                 public DeselectHandler {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void OnPointerEnter(const PointerEventData&) override { Log("enter"); }
  void OnPointerExit(const PointerEventData&) override { Log("exit"); }
  void OnPointerDown(const PointerEventData& d) override {
    Log("down");
    lastPressPosition = d.pressPosition;
  }
  void OnPointerUp(const PointerEventData&) override { Log("up"); }
  void OnPointerClick(const PointerEventData& d) override {
    Log("click");
    lastClickCount = d.clickCount;
  }
  void OnSelect(const PointerEventData&) override { Log("select"); }
  void OnDeselect(const PointerEventData&) override { Log("deselect"); }

  Vector2 lastPressPosition;
  int lastClickCount = 0;

 private:
  void Log(const char* what) { log_.push_back(gameObject().name() + ":" + what); }
  std::vector<std::string>& log_;
};

class UIFixture : public ::testing::Test {
 protected:
  UIFixture();

  /// A child of `parent` (the canvas when nullptr) whose lower-left corner is at (x, y) and size
  /// w x h in the parent's rectangle, measured from its lower-left corner.
  RectTransform& Box(const std::string& name, float x, float y, float w, float h, RectTransform* parent = nullptr);
  /// Box with an Image.
  Image& AddImage(const std::string& name, float x, float y, float w, float h, RectTransform* parent = nullptr);
  /// Box with an Image and a Recorder.
  Recorder& AddButton(const std::string& name, float x, float y, float w, float h, RectTransform* parent = nullptr);

  void Push(PointerEvent::Kind kind, float x, float y) { world.input().Push({kind, {x, y}}); }
  void Frame() { world.RunFrame(1.0f / 60.0f); }
  /// One frame with one event.
  void Down(float x, float y) { Push(PointerEvent::Kind::Down, x, y), Frame(); }
  void Move(float x, float y) { Push(PointerEvent::Kind::Move, x, y), Frame(); }
  void Up(float x, float y) { Push(PointerEvent::Kind::Up, x, y), Frame(); }
  /// The log since the last call.
  std::vector<std::string> TakeLog();

  World world;
  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
  UIEventSystem* events = nullptr;
  std::vector<std::string> log;
};

}  // namespace engine::test
