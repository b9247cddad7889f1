#pragma once
// engine::UIEventSystem — routes the pointer to the UI, on any object. While enabled it runs in
// the Input phase of every frame, takes that frame's pointer events from the world's Input and
// delivers them to the handler interfaces of EventHandlers.h.
//
// One routes per world: parts made independently (the canvas template, an overlay, a tool) may
// each bring one, and the first enabled in a world routes while the others stand by; when it is
// disabled or destroyed, the next one enabled takes over (with no press or hover carried over).
//
// Hit: the top-most graphic under the pointer that takes raycasts (an enabled, active graphic
// with raycastTarget, its point inside its rectangle, under no canvas group with blocksRaycasts
// false), ordered by canvas sorting order, then hierarchy order (later siblings and deeper
// children on top). A transparent full-screen Image is therefore a pad that takes every touch
// no other graphic above it takes.
//
// Per event:
//   Down  hover follows the pointer (enter); the selection moves to the nearest select handler
//         (deselect, select); the nearest down handler — else click handler — takes the press
//         and gets down; the nearest drag handler is remembered.
//   Move  hover follows the pointer (exit, enter); the nearest move handler gets move; while
//         pressed, a press that has moved dragThreshold pixels starts dragging: begin drag, and
//         when the drag object is not the pressed one, the pressed one gets up and can no longer
//         be clicked; then drag for every move.
//   Up    the pressed object gets up wherever the pointer is; it also gets click when the
//         nearest click handler under the pointer is that same object; end drag; hover follows.
// Enter and exit go to every object that the hit's chain of UI ancestors gains or loses, deepest
// first. With hoverOnlyWhilePressed (touch screens) nothing is hovered while the pointer is up:
// releasing exits everything.
//
// Routing reads the UI as it stands at the start of the phase and again after any handler ran.
// It keeps its buffers, so a frame allocates nothing in steady state. Objects the system refers
// to (hovered, pressed, dragged, selected) may be destroyed at any time; it forgets them.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIGraphicList.h"

namespace engine {

class FieldVisitor;
class GameObject;
class RectTransform;

class UIEventSystem : public Component {
 public:
  struct Options {
    float dragThreshold = 10.0f;         ///< pixels a press moves before it drags
    bool hoverOnlyWhilePressed = false;  ///< touch screens: no hover without a finger down
    double multiClickSeconds = 0.3;      ///< presses closer than this count as one multi-click
  };

  UIEventSystem() = default;
  explicit UIEventSystem(Options options) : options_(options) {}
  ~UIEventSystem() override;

  /// Template fields: dragThreshold, hoverOnlyWhilePressed, multiClickSeconds.
  static void VisitFields(FieldVisitor& v, UIEventSystem& s);

  const Options& options() const { return options_; }
  void SetOptions(const Options& options) { options_ = options; }

  /// Whether the pointer is over a graphic that takes raycasts (game code ignores such touches).
  bool IsPointerOverUI() const { return over_ != nullptr; }
  /// The deepest hovered object, nullptr if none.
  GameObject* hoveredObject() const;
  /// The object that took the current press, nullptr if none.
  GameObject* pressedObject() const;
  GameObject* selectedObject() const;
  /// Moves the selection (deselect, then select); nullptr clears it. std::invalid_argument for
  /// an object without a RectTransform.
  void SetSelected(GameObject* object);
  /// The pointer as the last event left it.
  PointerEventData pointer() const;
  /// The UI as routing last saw it.
  const UIGraphicList& graphics() const { return graphics_; }

  /// Routes this frame's pointer events now (the Input phase calls it). A system standing by
  /// behind another one of its world does nothing.
  void Step();
  /// Whether this system is the one routing its world's pointer (enabled and first).
  bool IsRouting() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  friend class RectTransform;

  void Process(const PointerEvent& event);
  void Press(RectTransform* over);
  void Move(RectTransform* over);
  void Release(RectTransform* over);
  void UpdateHover(RectTransform* target);
  void ChangeSelection(RectTransform* selected);
  RectTransform* RaycastAt(Vector2 position);
  void SyncData();

  template <class Handler>
  RectTransform* FindHandler(RectTransform* from) const;
  template <class Handler, class Call>
  bool Execute(RectTransform* target, Call&& call);

  // References that learn of the object's destruction (RectTransform calls ObjectDestroyed).
  void Track(RectTransform* rt);
  void Untrack(RectTransform* rt);
  void Assign(RectTransform*& slot, RectTransform* value);
  void ObjectDestroyed(RectTransform& rt);
  void ReleaseAll();

  Options options_;
  std::uint32_t systemId_ = 0;
  UIGraphicList graphics_;
  bool snapshotDirty_ = false;
  PointerEventData data_;
  bool hasPointer_ = false;
  RectTransform* currentOver_ = nullptr;  // during Process only
  RectTransform* press_ = nullptr;
  RectTransform* drag_ = nullptr;
  RectTransform* selected_ = nullptr;
  RectTransform* lastPress_ = nullptr;
  RectTransform* over_ = nullptr;        // the hovered hit (the deepest hovered object)
  std::vector<RectTransform*> hovered_;  // the hovered chain, deepest first
  std::vector<RectTransform*> chain_;    // scratch
  std::vector<RectTransform*> previous_; // scratch
};

}  // namespace engine
