#include "game/flow/GlobalStateMachine.h"

#include "framework/kernel/Events.h"

namespace Orvane::Application::Controllers {

void GlobalStateMachine::Finish::OnExit(State* nextState) {
  GlobalState::OnExit(nextState);
  // The next level is built inside this exit, before the switch that called it completes.
  Events::RequestReset();
}

GlobalStateMachine::~GlobalStateMachine() { Events::PostReset -= Bind<&GlobalStateMachine::OnPostReset>(this); }

void GlobalStateMachine::RuntimeInitializeOnLoadMethod() {
  // The machine lives for the process: it is held by the base's instance pointer and never freed.
  static_cast<void>(CreateStateMachine<GlobalStateMachine>().release());
}

void GlobalStateMachine::Subscribe() {
  BaseGlobalStateMachine::Subscribe();
  Events::PostReset += Bind<&GlobalStateMachine::OnPostReset>(this);
}

void GlobalStateMachine::OnPostReset() { Init<Menu>(); }

}  // namespace Orvane::Application::Controllers
