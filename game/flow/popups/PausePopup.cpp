/*
 * Stops game time while a popup shows and routes its three button clicks. Showing and hiding both
 * go through SetPaused, which changes a static flag, the world's time scale and the music
 * together; the menu button calls it too, before it requests a reset.
 */
#include "game/flow/popups/PausePopup.h"

#include "engine/core/World.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/kernel/Events.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/flow/MusicDuck.h"
#include "game/flow/RequiredField.h"
#include "game/flow/popups/SettingsPopup.h"

namespace Orvane::Application::Popups {

void PausePopup::VisitFields(engine::FieldVisitor& v, PausePopup& p) {
  Presentation::VisitFields(v, p);
  v.Field("buttonResume", p.buttonResume);
  v.Field("buttonSettings", p.buttonSettings);
  v.Field("buttonMenu", p.buttonMenu);
}

void PausePopup::Awake() {
  Popup::Awake();
  RequireField(*this, "PausePopup", bool(buttonResume), "buttonResume");
  RequireField(*this, "PausePopup", bool(buttonSettings), "buttonSettings");
  RequireField(*this, "PausePopup", bool(buttonMenu), "buttonMenu");
  buttonResume->pointerClick += Bind<&PausePopup::OnResumeClick>(this);
  buttonSettings->pointerClick += Bind<&PausePopup::OnSettingsClick>(this);
  buttonMenu->pointerClick += Bind<&PausePopup::OnMenuClick>(this);
}

// A repeated value returns at once, so hiding after OnMenuClick has already unpaused changes
// nothing. Without an active world the flag and the music still change. Unpausing writes a time
// scale of 1, not the value from before the pause.
void PausePopup::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  if (engine::World* world = engine::World::TryActive()) world->clock().timeScale = value ? 0.0f : 1.0f;
  // The music goes on, quieter, while the game waits.
  MusicDuck::Set(value);
}

void PausePopup::OnStartShowing() {
  Popup::OnStartShowing();
  SetPaused(true);
}

void PausePopup::OnStartHiding() {
  Popup::OnStartHiding();
  SetPaused(false);
}

void PausePopup::OnResumeClick() { BaseUIStateMachine::GetInstance().CloseCurrentPopup(); }

void PausePopup::OnSettingsClick() { BaseUIStateMachine::GetInstance().ShowPopup<SettingsPopup>(); }

void PausePopup::OnMenuClick() {
  BaseUIStateMachine::GetInstance().CloseAllPopups();
  // Called directly so that time runs again before the reset is requested, whether or not
  // OnStartHiding has run by now.
  SetPaused(false);
  Events::RequestReset();
}

}  // namespace Orvane::Application::Popups
