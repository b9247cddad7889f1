/*
 * Logs a global state's entry and exit under its own name, ignoring the neighbouring state passed
 * in.
 */
#include "framework/statemachines/GlobalState.h"

#include "engine/core/Log.h"

namespace Orvane {

void GlobalState::LogEnter(State* /*previousState*/) { engine::Log::Info("<b>GLOBAL ENTER</b>: " + GetName()); }
void GlobalState::LogExit(State* /*nextState*/) { engine::Log::Info("<b>GLOBAL EXIT</b>: " + GetName()); }

}  // namespace Orvane
