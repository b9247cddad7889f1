/*
 * Turns the pointer events of a frame into calls on handler components of UI objects. Step
 * rebuilds the graphic list, then Process finds the hit for each event and passes it to Press,
 * Move or Release, which look up handlers along the hit's ancestors and call them through Execute.
 * Handlers may change or destroy UI objects, so the lasting references are counted on the
 * RectTransform, and ObjectDestroyed clears them. Code that runs after a handler therefore reads
 * press_, drag_ and the other slots again instead of keeping copies. A list shared by all worlds
 * decides which system routes.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Contains(const std::vector<RectTransform*>& list, const RectTransform* rt) {
  return std::find(list.begin(), list.end(), rt) != list.end();
}

GameObject* ObjectOf(RectTransform* rt) { return rt != nullptr ? &rt->gameObject() : nullptr; }

// Every enabled event system in order of enabling; the first of each world routes. Kept here,
// not in the world, because the core knows nothing of the UI; it holds a handful of entries.
std::vector<UIEventSystem*>& Enabled() {
  static std::vector<UIEventSystem*> systems;
  return systems;
}

}  // namespace

// Removing an entry that OnDisable has already taken out does nothing, so both paths may run.
// ReleaseAll is needed because tracked RectTransforms point back to this system.
UIEventSystem::~UIEventSystem() {
  auto& enabled = Enabled();
  enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
  ReleaseAll();
}

void UIEventSystem::OnEnable() {
  // Room for hover chains up to 32 objects deep without allocating; deeper ones just make the
  // vectors grow.
  hovered_.reserve(32);
  chain_.reserve(32);
  previous_.reserve(32);
  Enabled().push_back(this);
  systemId_ = world().AddSystem(FramePhase::Input, [this] { Step(); });
}

// Decided by the first entry of the same world. With A enabled before B, A routes; if A is
// disabled and enabled again it joins at the end, and B keeps routing.
bool UIEventSystem::IsRouting() const {
  for (const UIEventSystem* s : Enabled())
    if (&s->world() == &world()) return s == this;
  return false;
}

void UIEventSystem::OnDisable() {
  auto& enabled = Enabled();
  enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
  world().RemoveSystem(systemId_);
  systemId_ = 0;
  ReleaseAll();
  // Drops the press state and click count too. With hasPointer_ false, hover stays untouched after
  // enabling again until the first event brings a position.
  data_ = PointerEventData{};
  hasPointer_ = false;
}

GameObject* UIEventSystem::hoveredObject() const { return ObjectOf(over_); }
GameObject* UIEventSystem::pressedObject() const { return ObjectOf(press_); }
GameObject* UIEventSystem::selectedObject() const { return ObjectOf(selected_); }

PointerEventData UIEventSystem::pointer() const {
  PointerEventData d = data_;
  // Uses the hovered object, because currentOver_ is null outside event processing.
  d.pointerCurrentRaycast = hoveredObject();
  d.pointerEnter = hoveredObject();
  d.pointerPress = ObjectOf(press_);
  d.pointerDrag = ObjectOf(drag_);
  return d;
}

void UIEventSystem::SyncData() {
  data_.pointerCurrentRaycast = ObjectOf(currentOver_);
  data_.pointerEnter = ObjectOf(over_);
  data_.pointerPress = ObjectOf(press_);
  data_.pointerDrag = ObjectOf(drag_);
}

void UIEventSystem::SetSelected(GameObject* object) {
  RectTransform* rt = nullptr;
  if (object != nullptr) {
    rt = dynamic_cast<RectTransform*>(&object->transform());
    if (rt == nullptr) {
      throw std::invalid_argument("Cannot select \"" + object->name() + "\": it is not a UI object (no RectTransform)");
    }
  }
  // Selecting the current object again sends neither deselect nor select.
  if (rt != selected_) ChangeSelection(rt);
}

// ---- handlers ---------------------------------------------------------------------------------

template <class Handler>
RectTransform* UIEventSystem::FindHandler(RectTransform* from) const {
  // Walks from the object up through its UI ancestors and returns the nearest one with a usable
  // Handler. An inactive object is passed over, but its parents are still tried.
  for (RectTransform* t = from; t != nullptr; t = t->parentRect()) {
    const GameObject& o = t->gameObject();
    if (!o.activeInHierarchy()) continue;
    for (const auto& c : o.components()) {
      if (dynamic_cast<Handler*>(c.get()) != nullptr && c->enabled() && !c->isDestroying()) return t;
    }
  }
  return nullptr;
}

template <class Handler, class Call>
bool UIEventSystem::Execute(RectTransform* target, Call&& call) {
  if (target == nullptr) return false;
  GameObject& o = target->gameObject();
  bool delivered = false;
  // By index: a handler may add components to its object.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    auto* handler = dynamic_cast<Handler*>(c);
    // Checked for each component just before its call, since an earlier handler may have disabled
    // or destroyed it.
    if (handler == nullptr || !c->isActiveAndEnabled() || c->isDestroying()) continue;
    // Refreshed before every call, so that a handler never sees an object that the previous
    // handler destroyed.
    SyncData();
    call(*handler);
    delivered = true;
  }
  // A handler may have changed the UI: look again before the next hit test.
  if (delivered) snapshotDirty_ = true;
  return delivered;
}

// ---- references -------------------------------------------------------------------------------

void UIEventSystem::Track(RectTransform* rt) {
  if (rt == nullptr) return;
  if (rt->eventSystem_ != nullptr && rt->eventSystem_ != this) {
    throw std::logic_error("Two UI event systems route the pointer over \"" + rt->gameObject().name() +
                           "\": keep one per world");
  }
  // Counts references, because one object can fill several slots. A button that is the hit and
  // takes the press has four: its place in hovered_, over_, lastPress_ and press_. Releasing it
  // leaves three.
  rt->eventSystem_ = this;
  ++rt->eventReferences_;
}

void UIEventSystem::Untrack(RectTransform* rt) {
  if (rt == nullptr || rt->eventSystem_ != this) return;
  if (--rt->eventReferences_ <= 0) {
    rt->eventReferences_ = 0;
    rt->eventSystem_ = nullptr;
  }
}

void UIEventSystem::Assign(RectTransform*& slot, RectTransform* value) {
  if (slot == value) return;
  // Tracks the new value first: if Track throws, the slot and its count are still as they were.
  Track(value);
  Untrack(slot);
  slot = value;
}

void UIEventSystem::ObjectDestroyed(RectTransform& rt) {
  // The object is going: forget it without events.
  for (RectTransform** slot : {&press_, &drag_, &selected_, &lastPress_, &over_, &currentOver_}) {
    if (*slot == &rt) *slot = nullptr;
  }
  std::erase(hovered_, &rt);
  std::erase(previous_, &rt);
  // All slots were cleared above, so the count is reset at once rather than lowered step by step.
  rt.eventSystem_ = nullptr;
  rt.eventReferences_ = 0;
}

// Lets go of everything without sending up, exit or deselect. hovered_ is untracked entry by
// entry, as UpdateHover counted it; currentOver_ is not counted and is simply cleared.
void UIEventSystem::ReleaseAll() {
  Assign(press_, nullptr);
  Assign(drag_, nullptr);
  Assign(selected_, nullptr);
  Assign(lastPress_, nullptr);
  Assign(over_, nullptr);
  for (RectTransform* h : hovered_) Untrack(h);
  hovered_.clear();
  currentOver_ = nullptr;
}

// ---- routing ----------------------------------------------------------------------------------

void UIEventSystem::Step() {
  if (!isActiveAndEnabled() || !IsRouting()) return;
  graphics_.Build(world());
  snapshotDirty_ = false;
  const std::vector<PointerEvent>& events = world().input().events();
  for (std::size_t i = 0; i < events.size(); ++i) Process(events[i]);
  if (events.empty() && hasPointer_) {
    // The UI may have moved under a still pointer: hover follows it (no move is sent).
    data_.delta = Vector2::Zero();
    currentOver_ = RaycastAt(data_.position);
    UpdateHover(options_.hoverOnlyWhilePressed && !data_.pressed ? nullptr : currentOver_);
    currentOver_ = nullptr;
  }
}

RectTransform* UIEventSystem::RaycastAt(Vector2 position) {
  // Rebuilds only if a handler ran since the last build, so several events without handlers share
  // one list.
  if (snapshotDirty_) {
    graphics_.Build(world());
    snapshotDirty_ = false;
  }
  const UIGraphicEntry* hit = graphics_.Raycast(position);
  return hit != nullptr ? hit->rectTransform : nullptr;
}

void UIEventSystem::Process(const PointerEvent& event) {
  // The first event has no earlier position to compare with, so its delta is zero. Later, going
  // from (100, 50) to (104, 53) gives (4, 3).
  data_.delta = hasPointer_ ? event.position - data_.position : Vector2::Zero();
  data_.position = event.position;
  hasPointer_ = true;
  currentOver_ = RaycastAt(event.position);
  switch (event.kind) {
    case PointerEvent::Kind::Down:
      if (data_.pressed) Release(currentOver_);  // a lost release: end the old press first
      Press(currentOver_);
      break;
    case PointerEvent::Kind::Move: Move(currentOver_); break;
    case PointerEvent::Kind::Up:
      if (data_.pressed) {
        Release(currentOver_);
      } else {
        // An up without a press sends no up or click; only hover is brought up to date.
        UpdateHover(options_.hoverOnlyWhilePressed ? nullptr : currentOver_);
      }
      break;
  }
  currentOver_ = nullptr;
}

void UIEventSystem::Press(RectTransform* over) {
  data_.pressed = true;
  data_.pressPosition = data_.position;
  data_.delta = Vector2::Zero();
  data_.eligibleForClick = true;
  data_.dragging = false;
  UpdateHover(over);

  RectTransform* selectable = FindHandler<SelectHandler>(over);
  // Pressing where no select handler is found, empty space included, clears the selection.
  if (selectable != selected_) ChangeSelection(selectable);

  RectTransform* target = FindHandler<PointerDownHandler>(over);
  // Falling back to the click handler lets a control without a down handler take the press, which
  // Release needs for a click. If a child has only a down handler, it takes the press and a click
  // handler on its parent gets no click.
  if (target == nullptr) target = FindHandler<PointerClickHandler>(over);
  const double now = world().clock().unscaledTime;
  // With the default 0.3 seconds, presses on one target at 1.0, 1.2 and 1.45 count 1, 2, 3, as
  // each gap is measured from the previous press. One at 1.8 starts again at 1.
  if (target != nullptr && target == lastPress_ && now - data_.clickTime < options_.multiClickSeconds) {
    ++data_.clickCount;
  } else {
    data_.clickCount = 1;
  }
  data_.clickTime = now;
  Assign(lastPress_, target);
  Assign(press_, target);
  Assign(drag_, FindHandler<DragHandler>(over));
  Execute<PointerDownHandler>(press_, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
}

void UIEventSystem::Move(RectTransform* over) {
  UpdateHover(options_.hoverOnlyWhilePressed && !data_.pressed ? nullptr : over);
  const bool moved = data_.delta.x != 0.0f || data_.delta.y != 0.0f;
  if (moved && over != nullptr) {
    Execute<PointerMoveHandler>(FindHandler<PointerMoveHandler>(over),
                                [&](PointerMoveHandler& h) { h.OnPointerMove(data_); });
  }
  if (!data_.pressed) return;
  const float threshold = options_.dragThreshold;
  // Compares squares to avoid a root: at a threshold of 10, a move of (6, 8) gives 100 and starts
  // the drag. If pressed and dragged object are the same, the press stays eligible, so a release
  // over it still clicks.
  if (!data_.dragging && (data_.position - data_.pressPosition).SqrMagnitude() >= threshold * threshold) {
    data_.dragging = true;
    if (drag_ != nullptr) {
      Execute<BeginDragHandler>(drag_, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
      if (press_ != nullptr && press_ != drag_) {
        // The drag takes over the press: the pressed control lets go and cannot be clicked.
        Execute<PointerUpHandler>(press_, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        // With the slot empty, Release does not send a second up.
        Assign(press_, nullptr);
      }
    }
  }
  // Also runs for the event that began the drag. drag_ is tested again because OnBeginDrag may
  // have destroyed the object.
  if (data_.dragging && drag_ != nullptr && moved) {
    Execute<DragHandler>(drag_, [&](DragHandler& h) { h.OnDrag(data_); });
  }
}

void UIEventSystem::Release(RectTransform* over) {
  Execute<PointerUpHandler>(press_, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
  // Looked up after OnPointerUp, so a click handler disabled there is no longer found.
  RectTransform* clickTarget = FindHandler<PointerClickHandler>(over);
  if (press_ != nullptr && press_ == clickTarget && data_.eligibleForClick) {
    Execute<PointerClickHandler>(press_, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (data_.dragging && drag_ != nullptr) {
    Execute<EndDragHandler>(drag_, [&](EndDragHandler& h) { h.OnEndDrag(data_); });
  }
  // Cleared only after the handlers, which still see the press and drag as they were. lastPress_
  // is kept for counting multi-clicks.
  data_.pressed = false;
  data_.eligibleForClick = false;
  data_.dragging = false;
  Assign(press_, nullptr);
  Assign(drag_, nullptr);
  UpdateHover(options_.hoverOnlyWhilePressed ? nullptr : over);
}

void UIEventSystem::ChangeSelection(RectTransform* selected) {
  if (selected_ != nullptr) {
    RectTransform* old = selected_;
    Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data_); });
  }
  // Assigned between the two calls: OnDeselect still sees the old object as selected, OnSelect the
  // new one.
  Assign(selected_, selected);
  if (selected_ != nullptr) Execute<SelectHandler>(selected_, [&](SelectHandler& h) { h.OnSelect(data_); });
}

// Compares the new ancestor chain with the old one. Going from A to its sibling B under panel P
// turns {A, P} into {B, P}: A gets exit, B gets enter and P gets nothing.
void UIEventSystem::UpdateHover(RectTransform* target) {
  chain_.clear();
  for (RectTransform* t = target; t != nullptr; t = t->parentRect()) chain_.push_back(t);
  // over_ is compared as well: if the deepest hovered object was destroyed, the chains can match
  // while over_ is null and must still be set.
  if (chain_ == hovered_ && over_ == target) return;

  // Exits while the old object is still the entered one, deepest first.
  for (std::size_t i = 0; i < hovered_.size(); ++i) {
    RectTransform* h = hovered_[i];
    if (!Contains(chain_, h)) Execute<PointerExitHandler>(h, [&](PointerExitHandler& x) { x.OnPointerExit(data_); });
  }
  previous_ = hovered_;
  // Tracking before untracking keeps the count of shared ancestors above zero throughout.
  for (RectTransform* t : chain_) Track(t);
  for (RectTransform* t : previous_) Untrack(t);
  hovered_ = chain_;
  Assign(over_, target);
  for (std::size_t i = 0; i < hovered_.size(); ++i) {
    RectTransform* h = hovered_[i];
    if (!Contains(previous_, h)) Execute<PointerEnterHandler>(h, [&](PointerEnterHandler& x) { x.OnPointerEnter(data_); });
  }
  previous_.clear();
}

}  // namespace engine
