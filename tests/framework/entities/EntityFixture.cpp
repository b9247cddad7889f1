/*
 * Builds the world that entity tests run in, with a 1080 × 1920 screen, a root canvas and a UI
 * event system, and places boxes and steps frames in it.
 */
#include "tests/framework/entities/EntityFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"

namespace Orvane::Entities::test {

EntityFixture::EntityFixture() {
  world.input().SetScreen(1080, 1920, 160.0f);
  canvas = &engine::CreateUIObject(world, "Canvas");
  canvas->gameObject().AddComponent<engine::Canvas>();
  world.CreateObject("EventSystem").AddComponent<engine::UIEventSystem>();
}

engine::RectTransform& EntityFixture::UIBox(const std::string& name, float x, float y, float w, float h,
                                            engine::Transform* parent) {
  engine::RectTransform& rt = engine::CreateUIObject(world, name, parent != nullptr ? parent : canvas);
  // Anchors that meet in one point make the size delta the full size; with the pivot there too,
  // the anchored position is the box's corner.
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetPivot({0.0f, 0.0f});
  rt.SetSizeDelta({w, h});
  rt.SetAnchoredPosition({x, y});
  return rt;
}

void EntityFixture::Run(int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
}

}  // namespace Orvane::Entities::test
