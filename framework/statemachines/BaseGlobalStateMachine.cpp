/*
 * Keeps one global machine reachable through a static pointer and runs its Update on the shared
 * Update event. Subscribe adds the binding and the destructor removes the same one.
 */
#include "framework/statemachines/BaseGlobalStateMachine.h"

namespace Orvane {

BaseGlobalStateMachine::BaseMenu::~BaseMenu() = default;
BaseGlobalStateMachine::BaseGame::~BaseGame() = default;
BaseGlobalStateMachine::BaseFinish::~BaseFinish() = default;

BaseGlobalStateMachine::~BaseGlobalStateMachine() {
  Events::Update -= Bind<&BaseGlobalStateMachine::Update>(this);
  // A second machine rejected by OnConstructed is destroyed too, and must not clear the first
  // one's pointer.
  if (instance == this) instance = nullptr;
}

BaseGlobalStateMachine& BaseGlobalStateMachine::GetInstance() {
  if (instance == nullptr) throw Exceptions::Exception("There is no global state machine.");
  return *instance;
}

void BaseGlobalStateMachine::Subscribe() {
  StateMachine::Subscribe();
  Events::Update += Bind<&BaseGlobalStateMachine::Update>(this);
}

void BaseGlobalStateMachine::OnConstructed() {
  if (instance != nullptr) throw Exceptions::Exception("There is could be just one global state machine.");
  instance = this;
}

}  // namespace Orvane
