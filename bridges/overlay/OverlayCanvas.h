#pragma once
// The desktop bridges' own screen layer: a root canvas drawn over everything the game shows
// (sorting order 1000, the game's portrait reference resolution), with small builders for the
// panels, texts and buttons of placeholder adverts and dialogs. It also makes sure the world
// routes the pointer to the UI, so its buttons can be clicked.
//
// Everything lives under one root object, "DesktopOverlays", made on first use in the active
// world; panels are destroyed when closed. Main thread only.

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class RectTransform;
class World;
}  // namespace engine

namespace Orvane::Bridges {

/// A rectangle anchored to its parent: anchors in [0, 1], a size added to the anchored area and
/// an offset of its centre, in canvas units.
struct Placement {
  engine::Vector2 anchorMin{0, 0};
  engine::Vector2 anchorMax{1, 1};
  engine::Vector2 size{0, 0};
  engine::Vector2 position{0, 0};
};

/// Runs its action when clicked.
class OverlayButton : public engine::Component, public engine::PointerClickHandler {
 public:
  std::function<void()> onClick;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

class OverlayCanvas {
 public:
  static constexpr const char* rootName = "DesktopOverlays";
  static constexpr int sortingOrder = 1000;

  /// The root under the overlay canvas in the active world, made when missing.
  static engine::GameObject& Root(engine::World& world);
  /// A rectangle over the whole screen kept on its safe area (clear of notches and home
  /// indicators); it draws nothing and takes no pointer. Lay out edge-hugging items inside it.
  static engine::GameObject& SafeRegion(engine::GameObject& parent, std::string name);
  /// A plain coloured rectangle (it takes the pointer, so what is under it cannot be touched).
  static engine::GameObject& Panel(engine::GameObject& parent, std::string name, const Placement& placement,
                                   engine::Color color);
  /// A text of `size` canvas units, centred in its rectangle.
  static engine::GameObject& Label(engine::GameObject& parent, std::string name, const Placement& placement,
                                   std::string text, int size, engine::Color color);
  /// A coloured rectangle with a centred caption that runs `onClick` when clicked.
  static OverlayButton& Button(engine::GameObject& parent, std::string name, const Placement& placement,
                               std::string caption, engine::Color color, std::function<void()> onClick);
  /// Sets the text of the Label made as `label`.
  static void SetLabel(engine::GameObject& label, std::string text);
};

}  // namespace Orvane::Bridges
