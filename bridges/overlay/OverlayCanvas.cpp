/*
 * Builds simple interface objects in code on one shared overlay canvas per world. Root finds or
 * creates that canvas, and panels, labels and buttons are then added as children, each with its
 * own RectTransform. A button is a panel with a caption and a click component, so its parts are
 * ordinary overlay objects. The parent owns the placement space, and callers remove what they add
 * by destroying it.
 */
#include "bridges/overlay/OverlayCanvas.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace Orvane::Bridges {
namespace {

// Searches depth first, starting with the given object itself, and stops at the first match.
bool HasEventSystem(const engine::Transform& transform) {
  if (transform.gameObject().GetComponent<engine::UIEventSystem>() != nullptr) return true;
  for (int i = 0; i < transform.childCount(); ++i)
    if (HasEventSystem(transform.GetChild(i))) return true;
  return false;
}

engine::GameObject& Child(engine::GameObject& parent, std::string name, const Placement& placement) {
  auto rect = std::make_unique<engine::RectTransform>();
  // Taken before the pointer is moved into CreateObject; the transform itself stays where it is,
  // so the reference can still be used to place it.
  engine::RectTransform& r = *rect;
  engine::GameObject& object = parent.world().CreateObject(std::move(name), &parent.transform(), std::move(rect));
  r.SetAnchors(placement.anchorMin, placement.anchorMax);
  r.SetSizeDelta(placement.size);
  r.SetAnchoredPosition(placement.position);
  return object;
}

}  // namespace

void OverlayButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  // A button without an action ignores the click.
  if (onClick) {
    // The action may destroy this button's panel: run a copy.
    const std::function<void()> action = onClick;
    action();
  }
}

engine::GameObject& OverlayCanvas::Root(engine::World& world) {
  // The canvas is recognised by its name among the root objects, so repeated calls share one.
  // Another root with that name would be taken for it.
  for (engine::Transform* root : world.roots())
    if (root->gameObject().name() == rootName) return root->gameObject();
  // The whole scene is searched before the canvas is created. An event system is added further
  // down just when none was found, so that the scene's own keeps handling input without a second
  // one beside it.
  bool routed = false;
  for (const engine::Transform* root : world.roots()) routed = routed || HasEventSystem(*root);
  engine::GameObject& object = world.CreateObject(rootName, nullptr, std::make_unique<engine::RectTransform>());
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetRenderMode(engine::CanvasRenderMode::ScreenSpaceOverlay);
  canvas.SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  // Sizes and positions given by callers are in units of this reference screen: a dialog box 940
  // wide leaves 140 of the 1080 across.
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetMatchWidthOrHeight(0.5f);
  canvas.SetSortingOrder(sortingOrder);
  if (!routed) object.AddComponent<engine::UIEventSystem>();
  return object;
}

engine::GameObject& OverlayCanvas::SafeRegion(engine::GameObject& parent, std::string name) {
  engine::GameObject& object = Child(parent, std::move(name), {});
  // Applied at once, so the region is already fitted when the caller starts adding children.
  object.AddComponent<engine::SafeArea>().Apply();
  return object;
}

engine::GameObject& OverlayCanvas::Panel(engine::GameObject& parent, std::string name, const Placement& placement,
                                         engine::Color color) {
  engine::GameObject& object = Child(parent, std::move(name), placement);
  object.AddComponent<engine::Image>().SetColor(color);
  return object;
}

engine::GameObject& OverlayCanvas::Label(engine::GameObject& parent, std::string name, const Placement& placement,
                                         std::string text, int size, engine::Color color) {
  engine::GameObject& object = Child(parent, std::move(name), placement);
  auto& label = object.AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.SetFont("Bold");
  label.SetFontSize(size);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetColor(color);
  // Labels lie over panels and buttons; letting pointer hits pass through keeps a caption from
  // taking the click meant for its button.
  label.SetRaycastTarget(false);
  return object;
}

OverlayButton& OverlayCanvas::Button(engine::GameObject& parent, std::string name, const Placement& placement,
                                     std::string caption, engine::Color color, std::function<void()> onClick) {
  // The panel's image is the surface that receives the click, since the caption does not take any.
  engine::GameObject& object = Panel(parent, std::move(name), placement, color);
  Label(object, "Caption", {}, std::move(caption), 56, engine::Color(1, 1, 1, 1));
  auto& button = object.AddComponent<OverlayButton>();
  button.onClick = std::move(onClick);
  return button;
}

// An object without a Text component is left as it is.
void OverlayCanvas::SetLabel(engine::GameObject& label, std::string text) {
  if (auto* t = label.GetComponent<engine::Text>()) t->SetText(std::move(text));
}

}  // namespace Orvane::Bridges
