#pragma once
// Orvane::BaseGlobalStateMachine — the base of the application's single global (phase) machine.
//
// The game derives its machine from it (with its phases as nested GlobalState classes) and makes
// it once, at load: CreateStateMachine<GlobalStateMachine>(). The machine forwards the per-frame
// Update event to its current state. A second machine fails once its core construction has run
// (it has subscribed and created its states by then; being destroyed, it unsubscribes again).

#include "framework/statemachines/GlobalState.h"
#include "framework/statemachines/StateMachine.h"

namespace Orvane {

class BaseGlobalStateMachine : public StateMachine<GlobalState> {
 public:
  /// Abstract phases a game may build on; never registered as states.
  class BaseMenu : public GlobalState {
   public:
    ~BaseMenu() override = 0;
  };
  class BaseGame : public GlobalState {
   public:
    ~BaseGame() override = 0;
  };
  class BaseFinish : public GlobalState {
   public:
    ~BaseFinish() override = 0;
  };
  ORVANE_STATE_CLASSES(BaseGlobalStateMachine, StateMachine<GlobalState>, BaseMenu, BaseGame, BaseFinish)

  /// The machine; Exceptions::Exception "There is no global state machine." before it was made.
  static BaseGlobalStateMachine& GetInstance();
  /// The machine, or null before it was made.
  static BaseGlobalStateMachine* FindInstance() { return instance; }

  ~BaseGlobalStateMachine() override = 0;

 protected:
  explicit BaseGlobalStateMachine(StateMachineKey key) : StateMachine(key) {}

  /// PreReset (the core's), then Update -> this machine's Update().
  void Subscribe() override;
  /// The single-instance check: "There is could be just one global state machine.".
  void OnConstructed() override;

 private:
  static inline constinit BaseGlobalStateMachine* instance = nullptr;
};

}  // namespace Orvane
