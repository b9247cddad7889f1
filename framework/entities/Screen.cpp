/*
 * Links a starting screen to the UI state machine.
 */
#include "framework/entities/Screen.h"

#include "framework/statemachines/BaseUIStateMachine.h"

namespace Orvane::Screens {

// Pure virtual, yet derived destructors still call it.
Screen::~Screen() = default;

void Screen::Start() {
  Presentation::Start();
  BaseUIStateMachine::GetInstance().LinkToState(*this);
}

}  // namespace Orvane::Screens
