/*
 * Runs the level screen's buttons: two that end the level through LevelsManager and one that opens
 * the pause popup. The first two follow develop mode, which SetButtonResetActualState reads afresh
 * at creation and whenever either develop event arrives.
 */
#include "game/flow/screens/Game.h"

#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/kernel/Events.h"
#include "framework/resources/Develop.h"
#include "game/flow/LevelsManager.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/flow/RequiredField.h"
#include "game/flow/popups/PausePopup.h"

namespace Orvane::Application::Screens {

void Game::VisitFields(engine::FieldVisitor& v, Game& g) {
  Presentation::VisitFields(v, g);
  v.Field("buttonRestart", g.buttonRestart);
  v.Field("buttonSucceed", g.buttonSucceed);
  v.Field("buttonPause", g.buttonPause);
}

void Game::Awake() {
  Screen::Awake();
  RequireField(*this, "Game", bool(buttonRestart), "buttonRestart");
  RequireField(*this, "Game", bool(buttonSucceed), "buttonSucceed");
  buttonRestart->pointerClick += Bind<&Game::OnLevelRestartButtonClick>(this);
  buttonSucceed->pointerClick += Bind<&Game::OnLevelSucceedButtonClick>(this);
  // The pause button is optional, so it is not checked above and is bound only when the template
  // sets it.
  if (buttonPause) buttonPause->pointerClick += Bind<&Game::OnPauseButtonClick>(this);
  // The events report only changes, so the starting state has to be applied here.
  SetButtonResetActualState();
}

// Leaves the develop events here too, so no bound handler outlives the screen.
void Game::OnDestroy() {
  LeaveEvents();
  Screen::OnDestroy();
}

// Reads the mode itself instead of trusting which event came, so repeated calls give the same
// result.
void Game::SetButtonResetActualState() {
  if (Develop::IsEnabled()) {
    buttonRestart->Activate();
    buttonSucceed->Activate();
  } else {
    buttonRestart->Deactivate();
    buttonSucceed->Deactivate();
  }
}

// Reports the level as failed; it does not rebuild the level itself.
void Game::OnLevelRestartButtonClick() { Managers::LevelsManager::PerformLevelFailed(); }

void Game::OnLevelSucceedButtonClick() { Managers::LevelsManager::PerformLevelSucceed(); }

void Game::OnPauseButtonClick() { BaseUIStateMachine::GetInstance().ShowPopup<Popups::PausePopup>(); }

void Game::Subscribe() {
  Screen::Subscribe();
  developEnabledSubscription.Subscribe(Events::DevelopEnabled, Bind<&Game::OnDevelopEnabled>(this));
  developDisabledSubscription.Subscribe(Events::DevelopDisabled, Bind<&Game::OnDevelopDisabled>(this));
}

void Game::Unsubscribe() {
  Screen::Unsubscribe();
  LeaveEvents();
}

void Game::LeaveEvents() {
  developEnabledSubscription.Release();
  developDisabledSubscription.Release();
}

}  // namespace Orvane::Application::Screens
