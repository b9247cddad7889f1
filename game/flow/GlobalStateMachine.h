#pragma once
// Orvane::Application::Controllers::GlobalStateMachine — the game's phases: Menu, Game, Finish
// (and Tutorial, which nothing enters).
//
// Every PostReset enters Menu (Init, no exit of anything). Leaving Finish runs the whole reset
// inside the exit, so a Finish -> Menu switch rebuilds the level behind the screen and then
// enters Menu a second time (with Finish as the previous state): Menu's enter handlers run twice
// in that transition and must tolerate it.
//
//   GlobalStateMachine::RuntimeInitializeOnLoadMethod();     // once, at load, before the UI machine
//   BaseGlobalStateMachine::GetInstance().ChangeState<GlobalStateMachine::Game>();
//
// One machine per process, never destroyed. Main thread only.

#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/GlobalState.h"

namespace Orvane::Application::Controllers {

class GlobalStateMachine : public BaseGlobalStateMachine {
 public:
  /// The end of a level. Its exit runs the exit handlers, then Events::RequestReset().
  class Finish : public GlobalState {
   public:
    void OnExit(State* nextState) override;
  };
  class Game : public GlobalState {};
  class Menu : public GlobalState {};
  class Tutorial : public GlobalState {};
  ORVANE_STATE_CLASSES(GlobalStateMachine, BaseGlobalStateMachine, Finish, Game, Menu, Tutorial)

  explicit GlobalStateMachine(StateMachineKey key) : BaseGlobalStateMachine(key) {}
  ~GlobalStateMachine() override;

  /// The load entry point (after the code is loaded, before any scene): makes the single machine.
  /// Exceptions::Exception "There is could be just one global state machine." on a second call.
  static void RuntimeInitializeOnLoadMethod();

 protected:
  /// The base subscriptions (PreReset, Update), then OnPostReset to Events::PostReset.
  void Subscribe() override;
  /// Init<Menu>(): Menu current without any exit, its enter with no previous state.
  virtual void OnPostReset();
};

}  // namespace Orvane::Application::Controllers
