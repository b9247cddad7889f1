#pragma once
// Orvane::Application::Controllers::UIStateMachine — the game's UI machine: each global phase
// shows its screen (Menu, Game, Finish); the Fade screen comes on top of that on request.
//
// Back (Esc) closes the top popup; during a level with no popup it opens the pause popup; on
// the other screens it ends the application. Losing focus (or going to the background) during a
// level opens the pause popup too, unless the settings turned that off.
//
// Its states are the game's screens and popups (GameClasses()), plus the declared UI state
// Finish, which replaces the Finish screen's plain state: closing it returns the global machine
// to Menu instead of going back a screen. The machine binds its own GlobalState... methods when it
// is made, so it must be made after the global machine (GetInstance's "There is no global state
// machine." otherwise), and its Menu, Game and Finish reactions come first among every
// subscriber of those phases.
//
// One machine per process, never destroyed. Main thread only.

#include <span>

#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/statemachines/StateMethod.h"
#include "framework/statemachines/UIClass.h"
#include "framework/statemachines/UIState.h"

namespace Orvane::Application::Controllers {

class UIStateMachine : public BaseUIStateMachine {
 public:
  /// The Finish screen's state: closing it asks the global machine for Menu.
  class Finish : public UIState {
   public:
    void CloseState() override;
  };

  explicit UIStateMachine(StateMachineKey key);
  ~UIStateMachine() override;

  /// The load entry point, after the global machine's: makes the single machine.
  static void RuntimeInitializeOnLoadMethod();

  /// The game's screen, popup and declared UI-state classes, in declaration order.
  static std::span<const UIClass> GameClasses();

  /// Per frame: Back (see above).
  void OnUpdate();
  /// Focus lost or paused by the platform (see above).
  void OnApplicationPaused(bool state);

 protected:
  /// The single-instance check, then this machine's global-state methods bound.
  void OnConstructed() override;

 private:
  /// The global machine is in Game.
  static bool IsGlobalGame();

  void GlobalStateMenuEnter();
  void GlobalStateMenuExit() {}
  void GlobalStateMenuUpdate() {}
  void GlobalStateGameEnter();
  void GlobalStateGameExit() {}
  void GlobalStateGameUpdate() {}
  void GlobalStateFinishEnter();
  void GlobalStateFinishExit() {}
  void GlobalStateFinishUpdate() {}

 public:
  ORVANE_STATE_METHODS(UIStateMachine, BaseUIStateMachine,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuUpdate),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameUpdate),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishUpdate))
};

}  // namespace Orvane::Application::Controllers
