/*
 * Builds the world, canvas and event system that each UI test starts with, then stacks its
 * helpers: Box places a rectangle, AddImage gives it a graphic, and AddButton adds a Recorder that
 * writes to the log TakeLog empties.
 */
#include "tests/engine/ui/UIFixture.h"

#include <utility>

namespace engine::test {

UIFixture::UIFixture() {
  // Constant pixel size: canvas units are pixels, which keeps the expected values readable.
  world.input().SetScreen(1080, 1920, 160.0f);
  canvasRect = &CreateUIObject(world, "Canvas");
  canvas = &canvasRect->gameObject().AddComponent<Canvas>();
  events = &world.CreateObject("EventSystem").AddComponent<UIEventSystem>();
}

RectTransform& UIFixture::Box(const std::string& name, float x, float y, float w, float h, RectTransform* parent) {
  RectTransform& rt = CreateUIObject(world, name, parent != nullptr ? parent : canvasRect);
  // With both anchors and the pivot at lower-left corners, the size delta is the size itself and
  // the anchored position is the box's corner.
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetPivot({0.0f, 0.0f});
  rt.SetSizeDelta({w, h});
  rt.SetAnchoredPosition({x, y});
  return rt;
}

Image& UIFixture::AddImage(const std::string& name, float x, float y, float w, float h, RectTransform* parent) {
  return Box(name, x, y, w, h, parent).gameObject().AddComponent<Image>();
}

Recorder& UIFixture::AddButton(const std::string& name, float x, float y, float w, float h, RectTransform* parent) {
  Image& image = AddImage(name, x, y, w, h, parent);
  return image.gameObject().AddComponent<Recorder>(log);
}

// Recorders keep a reference to log, so it is emptied in place.
std::vector<std::string> UIFixture::TakeLog() { return std::exchange(log, {}); }

}  // namespace engine::test
