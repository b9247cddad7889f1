/*
 * Turns pad callbacks into application events and game state changes. A press records where the
 * drag starts; each move reports the difference from the last recorded position and then replaces
 * it, so the deltas add up to the whole drag. The pressed flag is static, so other code can poll
 * it without holding a pad.
 */
#include "game/character/Control.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"

namespace Orvane::Application::Entities {

using Controllers::GlobalStateMachine;

engine::Vector3 Control::PointerPosition() const {
  const engine::Vector2 p = world().input().pointerPosition();
  return {p.x, p.y, 0.0f};
}

void Control::OnPointerDown() {
  isPointerDown = true;
  // Without this, the first move would report the jump from where the previous touch ended.
  previousPointerPosition = PointerPosition();
  Events::PointerDown.Call();
  BaseGlobalStateMachine& machine = BaseGlobalStateMachine::GetInstance();
  if (machine.IsState<GlobalStateMachine::Menu>()) {
    machine.ChangeState<GlobalStateMachine::Game>();
  } else if (machine.IsState<GlobalStateMachine::Finish>()) {
    Events::RequestBlackFadeReset.Call();
  }
}

void Control::OnPointerUp() {
  isPointerDown = false;
  Events::PointerUp.Call();
}

void Control::OnPointerMove() {
  const engine::Vector3 position = PointerPosition();
  const engine::Vector3 delta = position - previousPointerPosition;
  Events::PointerMove.Call(engine::Vector2(delta.x, delta.y));
  previousPointerPosition = position;
}

void Control::SetParent(Orvane::Entities::Node* parent, bool transform) {
  Node::SetParent(parent, transform);
  // Comes after the attach, because the sibling order belongs to the new parent.
  this->transform().SetAsFirstSibling();
}

}  // namespace Orvane::Application::Entities
