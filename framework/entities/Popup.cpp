/*
 * Settles whether the popup starts shown, then hands it to the UI state machine.
 */
#include "framework/entities/Popup.h"

#include "framework/statemachines/BaseUIStateMachine.h"

namespace Orvane::Popups {

Popup::~Popup() = default;

void Popup::Start() {
  Presentation::Start();
  BaseUIStateMachine::GetInstance().LinkToState(*this);
}

}  // namespace Orvane::Popups
