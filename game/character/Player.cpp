/*
 * Adds steering, trigger rules and event reporting on top of the base character. Pointer travel
 * reaches OnPointerMove through a subscription and shifts the wanted offset only while
 * isControlled, which OnFrame refreshes, is true. Trigger handlers change colour, growth or
 * motion, and the growth and fill hooks pass the outcome on as application events. Two time stamps
 * limit how often gates and springboards count.
 */
#include "game/character/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "game/settings/CharacterSettings.h"
#include "game/character/Control.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/world/Triggers.h"

namespace Orvane::Application::Entities {

using GameState = Controllers::GlobalStateMachine::Game;

Player::Player() { MakeStateMachine(StateClasses()); }

float Player::GameTime() const { return static_cast<float>(world().clock().time); }

float Player::RealTime() const { return static_cast<float>(world().clock().unscaledTime); }

void Player::Finished::OnEnter(State* previousState) {
  Character::Finished::OnEnter(previousState);
  host->currentSpeedFactor = 0.0f;
  host->velocityRaw = engine::Vector3::Zero();
  // The wanted offset becomes the current x, so no unfinished sideways steering is left to pull
  // the player.
  host->targetOffset = host->transform().position().x;
  Events::PlayerFinished.Call();
}

void Player::Losed::OnEnter(State* previousState) {
  Character::Losed::OnEnter(previousState);
  // Drops leftover steering as Finished does, but leaves the speed factor and raw velocity alone.
  host->targetOffset = host->transform().position().x;
  Events::PlayerLosed.Call();
}

void Player::Subscribe() {
  Character::Subscribe();
  Events::PointerMove += Bind<&Player::OnPointerMove>(this);
}

void Player::Unsubscribe() {
  Character::Unsubscribe();
  // Must name the same method and object as the binding in Subscribe for the handler to be
  // removed.
  Events::PointerMove -= Bind<&Player::OnPointerMove>(this);
}

void Player::OnPointerMove(engine::Vector2 delta) {
  if (!isControlled) return;
  SetTargetOffset(targetOffset + delta.x * RequireSettings().controllSensivity);
}

void Player::OnFrame() {
  Character::OnFrame();
  // Polled rather than set on press, so the touch that starts the game from the menu can go on to
  // steer without being lifted. It is set after the base frame, which therefore still sees the
  // previous value.
  isControlled = Control::isPointerDown && BaseGlobalStateMachine::GetInstance().IsState<GameState>();
}

void Player::OnGrowthUpdated() { Events::PlayerGrowthUpdated.Call(currentGrowth); }
void Player::OnGrowthIncreased() { Events::PlayerGrowthIncreased.Call(); }
void Player::OnGrowthDecreased() { Events::PlayerGrowthDecreased.Call(); }
void Player::OnFillIncreased() { Events::PlayerFillIncreased.Call(); }
void Player::OnFillDecreased() { Events::PlayerFillDecreased.Call(); }
void Player::PlayFootstepEffect() { Events::PlayerFootstepOccurred.Call(); }

void Player::OnGrounded() {
  Character::OnGrounded();
  // Checked after the base call, so it sees any state that call has switched to.
  if (IsRunState()) Events::PlayerGrounded.Call();
}

bool Player::IsJumpOnTrampolineAwailable() { return RealTime() - lastTrampolineTime > 0.2f; }

void Player::OnInteractionWithChangeColorTrigger(ChangeColorTrigger& trigger) {
  PlayChangeColorEffect();
  // The effect above plays for every gate, but the colour changes only after a full second: with
  // one accepted at 5.0, a gate at 5.8 only plays the effect and one at 6.1 counts.
  if (GameTime() - lastChangeColorTime > 1.0f) {
    SetCollectedType(trigger.GetItemType());
    lastChangeColorTime = GameTime();
    Events::PlayerTriggeredChangeColorScreen.Call();
  }
}

void Player::OnInteractionWithCollectableItemTrigger(CollectableColorTrigger& trigger) {
  PlayCollectEffect();
  if (GetCollectedType() == trigger.GetItemType()) {
    Events::PlayerCollectedRightColor.Call();
    GrowthIncrease();
  } else {
    Events::PlayerCollectedWrongColor.Call();
    GrowthDecrease();
  }
}

void Player::OnInteractionWithObstacleTrigger(ObstacleTrigger& trigger) {
  Character::OnInteractionWithObstacleTrigger(trigger);
  Events::PlayerHittedObstackle.Call();
  // The hop comes before the shrink, since shrinking may lose the run.
  Jump(trigger.jumpForceValue);
  GrowthDecrease();
}

void Player::OnInteractionWithSpringboardTrigger(SpringboardTrigger& trigger) {
  Character::OnInteractionWithSpringboardTrigger(trigger);
  if (IsJumpOnTrampolineAwailable()) {
    // Stamped after the base call, so a check made inside that call gets the same answer as the
    // one here.
    lastTrampolineTime = RealTime();
    Events::PlayerJumpedOnTrampoline.Call();
  }
}

}  // namespace Orvane::Application::Entities
