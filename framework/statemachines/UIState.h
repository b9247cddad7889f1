#pragma once
// Orvane::UIState — a state of the UI machine: a screen, a popup, or a declared UI state.

#include "framework/statemachines/IPresentation.h"
#include "framework/statemachines/State.h"

namespace Orvane {

class UIState : public State {
 public:
  UIState() = default;

  IPresentation* screen = nullptr;  ///< the presentation linked to this state, or none

  /// Closes this state: by default back to the previous state (machine.BackToPreviousState()).
  virtual void CloseState();
};

}  // namespace Orvane
