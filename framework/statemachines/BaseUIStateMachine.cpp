/*
 * Runs one current screen with a stack of popups above it, both drawn from the same set of named
 * states. CollectStates fills that set from the class tables, and LinkToState then ties a
 * presentation's Show and Hide to its state's enter and exit. The switching methods change the
 * screen or the stack and report it to listeners by name, so the order of change and report
 * decides what listeners see.
 */
#include "framework/statemachines/BaseUIStateMachine.h"

namespace Orvane {

BaseUIStateMachine::BaseUIStateMachine(StateMachineKey key,
                                       std::initializer_list<std::span<const UIClass>> classTables_)
    : StateMachine(key), classTables(classTables_) {}

BaseUIStateMachine::~BaseUIStateMachine() {
  Events::Update -= Bind<&BaseUIStateMachine::Update>(this);
  if (instance == this) instance = nullptr;
}

BaseUIStateMachine& BaseUIStateMachine::GetInstance() {
  if (instance == nullptr) throw Exceptions::Exception("There is no ui state machine.");
  return *instance;
}

void BaseUIStateMachine::Subscribe() {
  StateMachine::Subscribe();
  Events::Update += Bind<&BaseUIStateMachine::Update>(this);
}

void BaseUIStateMachine::OnConstructed() {
  if (instance != nullptr) throw Exceptions::Exception("There is could be just one ui state machine.");
  instance = this;
}

void BaseUIStateMachine::CollectStates() {
  std::vector<const UIClass*> declaredStates;
  for (const std::span<const UIClass>& table : classTables) {
    for (const UIClass& type : table) {
      if (type.isAbstract) continue;
      const std::string& name = ShortClassName(*type.type);
      if (type.kind == UIClass::Kind::State) {
        // Declared states are set aside without joining screenNames or popupNames; those lists
        // hold only concrete screen and popup classes.
        declaredStates.push_back(&type);
        continue;
      }
      (type.kind == UIClass::Kind::Screen ? screenNames : popupNames).push_back(name);
      auto state = std::make_unique<UIState>();
      state->SetName(name);
      state->SetStateMachine(this);
      RegisterState(name, std::move(state));
    }
  }
  // Declared states last: each replaces the plain state of its name, whatever table listed it.
  for (const UIClass* type : declaredStates) {
    std::unique_ptr<UIState> state(type->create());
    state->SetName(ShortClassName(*type->type));
    state->SetStateMachine(this);
    OverrideState(std::move(state));
  }
}

UIState& BaseUIStateMachine::OverrideState(std::unique_ptr<UIState> state) {
  // The key comes from the object's dynamic class, so a subclass passed as UIState lands under its
  // own name.
  const UIState& given = *state;
  const std::string& name = ShortClassName(typeid(given));
  UIState& adopted = Adopt(std::move(state));
  states.insert_or_assign(name, &adopted);
  return adopted;
}

void BaseUIStateMachine::RaiseStateChanging(std::string_view popup) {
  // Copies: a callback may change the screen while the others still run.
  const std::string screen = currentStateName;
  stateChanging.Invoke(screen, std::string(popup));
}

void BaseUIStateMachine::ChangeScreen(std::string_view screenName) {
  CloseAllPopups();
  // Switching before raising matters, because RaiseStateChanging reads currentStateName at the
  // time of the call.
  SwitchToState(screenName);
  RaiseStateChanging(noPopup);
}

void BaseUIStateMachine::ShowPopup(std::string_view popupName) {
  const std::string name(popupName);
  // Looked up before anything changes, so an unknown name throws with the stack untouched and no
  // listener called.
  UIState& popup = GetState(std::string_view(name));
  UIState* under = popupsStack.empty() ? currentState : popupsStack.back();
  RaiseStateChanging(name);
  popupsStack.push_back(&popup);
  popup.OnEnter(under);
}

void BaseUIStateMachine::CloseCurrentPopup() {
  if (popupsStack.empty()) return;
  UIState* closed = popupsStack.back();
  // Popped before any callback runs, so listeners already find the new top. With A below B,
  // closing B reports A and calls B's OnExit with A; closing A then reports "null" and passes
  // nullptr.
  popupsStack.pop_back();
  UIState* next = popupsStack.empty() ? nullptr : popupsStack.back();
  const std::string screen = currentStateName;
  stateUpdated.Invoke(screen, next == nullptr ? std::string(noPopup) : next->GetName());
  closed->OnExit(next);
}

void BaseUIStateMachine::CloseAllPopups() {
  // By index: an exit callback may open or close popups itself.
  for (std::size_t i = popupsStack.size(); i-- > 0;)
    if (i < popupsStack.size()) popupsStack[i]->OnExit(nullptr);
  popupsStack.clear();
}

void BaseUIStateMachine::CloseScreen() {
  CloseAllPopups();
  // With no current screen (before Init, after a reset) there is nothing to close.
  if (currentState != nullptr) currentState->CloseState();
}

void BaseUIStateMachine::BackToPreviousScreen() {
  CloseScreen();
  RaiseStateChanging(noPopup);
}

void BaseUIStateMachine::ChangeState(const std::type_info& type) {
  // Here the popups close after the core change, whereas ChangeScreen closes them before it.
  StateMachine::ChangeState(type);
  CloseAllPopups();
  RaiseStateChanging(noPopup);
}

void BaseUIStateMachine::LinkToState(IPresentation& presentation) {
  const std::string& name = ShortClassName(typeid(presentation));
  // Checked first so that a missing state gives this message instead of GetState's
  // std::out_of_range.
  if (!ContainsState(std::string_view(name))) throw Exceptions::Exception("Link is impossible. There is no state " + name);
  UIState& state = GetState(std::string_view(name));
  // The state gets plain pointers and no ownership, so the presentation must stay alive while
  // these bindings remain.
  state.enter += Bind<&IPresentation::Show>(&presentation);
  state.exit += Bind<&IPresentation::Hide>(&presentation);
  state.screen = &presentation;
}

}  // namespace Orvane
