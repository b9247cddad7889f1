/*
 * Gives UI states their default way of closing, through their state machine.
 */
#include "framework/statemachines/UIState.h"

namespace Orvane {

void UIState::CloseState() { GetStateMachine()->BackToPreviousState(); }

}  // namespace Orvane
