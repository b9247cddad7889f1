#pragma once
// Orvane::GlobalState — a state of the application's global (phase) machine.

#include "framework/statemachines/State.h"

namespace Orvane {

class GlobalState : public State {
 public:
  /// Writes "<b>GLOBAL ENTER</b>: " + name to the log (no machine operation calls it).
  void LogEnter(State* previousState) override;
  /// Writes "<b>GLOBAL EXIT</b>: " + name to the log.
  void LogExit(State* nextState) override;
  /// Hook; empty.
  virtual void Next() {}
};

}  // namespace Orvane
