#pragma once
// Orvane::StateMachine<T> — the generic state machine; T (derived from State) is the state base.
//
// A machine class declares its states as nested classes and lists them (StateClass.h). It is made
// with CreateStateMachine<M>(args...), which constructs it and then runs the machine's
// construction steps with the most-derived class's overrides in place (C++ does not dispatch
// virtual calls from a base constructor to a derived class): Subscribe() (PreReset, and what
// derived machines add), CollectStates() (one instance of every concrete state class, registered
// under its short class name; the first of a name wins), then OnConstructed().
//
//   class CameraStates : public StateMachine<CameraState> {
//    public:
//     class Menu : public CameraState {};
//     class Game : public CameraState {};
//     ORVANE_STATE_CLASSES(CameraStates, StateMachine<CameraState>, Menu, Game)
//     explicit CameraStates(StateMachineKey key) : StateMachine(key) {}
//   };
//   auto machine = CreateStateMachine<CameraStates>();
//   machine->Init<CameraStates::Menu>();          // current without a transition
//   machine->ChangeState<CameraStates::Game>();   // Menu's exit, then Game's enter
//
// Switching is by state name, with SwitchType choosing which of the two transition callbacks run;
// a bounded history (at most 3 entries) allows going back. On PreReset the machine forgets its
// current state without running any callback; its owner calls Init again after the reset.
// Failures are Exceptions::Exception with the machine's messages and leave the machine as it was
// at that point. A machine unsubscribes from the events when destroyed. Main thread only.

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/statemachines/ClassName.h"
#include "framework/statemachines/IStateMachine.h"
#include "framework/statemachines/State.h"
#include "framework/statemachines/StateClass.h"
#include "framework/statemachines/SwitchType.h"

namespace Orvane {

/// Proof that a machine is being made by CreateStateMachine; every machine constructor takes one
/// first and hands it to its base.
class StateMachineKey {
 private:
  StateMachineKey() = default;
  template <class M, class... A>
  friend std::unique_ptr<M> CreateStateMachine(A&&... arguments);
};

/// Constructs machine M with `arguments` (after the key) and runs its construction steps.
template <class M, class... A>
std::unique_ptr<M> CreateStateMachine(A&&... arguments);

namespace detail {
std::string MissingStateMessage(std::string_view machineName, std::string_view stateName);
std::string MissingTransitionMessage(std::string_view machineName, std::string_view stateName,
                                     const State* currentState);
[[noreturn]] void ThrowNoPreviousState();
[[noreturn]] void ThrowGenericState();
[[noreturn]] void ThrowUnknownKey(std::string_view key);
[[noreturn]] void ThrowDuplicateKey(std::string_view key);
}  // namespace detail

template <class T>
class StateMachine : public IStateMachine {
  static_assert(std::is_base_of_v<State, T>, "a machine's state type derives from State");

 public:
  using SwitchType = Orvane::SwitchType;
  using StateType = T;
  static constexpr std::size_t historyCapacity = 3;  ///< entries kept by the history

  ~StateMachine() override;

  // IStateMachine
  void Init(const std::type_info& type) override;
  void ChangeState(const std::type_info& type) override;
  void BackToPreviousState() override;
  bool ContainsState(std::string_view stateName) const override;
  /// The state registered under `stateName`; std::out_of_range when there is none.
  T& GetState(std::string_view stateName) override;

  template <class S>
  void Init() {
    Init(typeid(S));
  }
  template <class S>
  void ChangeState() {
    ChangeState(typeid(S));
  }
  /// Makes `state`'s class's state current without a transition.
  virtual void Init(State& state);
  /// Switches to the state named after `state`'s class.
  virtual void ChangeState(State& state);

  /// The state named after `type`; std::out_of_range when there is none.
  T& GetState(const std::type_info& type) { return GetState(std::string_view(ShortClassName(type))); }
  /// The state named after S if it is an S, else null; std::out_of_range when none has the name.
  template <class S>
  S* GetState() {
    return dynamic_cast<S*>(&GetState(std::string_view(ShortNameOf<S>())));
  }
  template <class S>
  S* GetState(std::string_view stateName) {
    return dynamic_cast<S*>(&GetState(stateName));
  }
  bool ContainsState(const std::type_info& type) const { return ContainsState(std::string_view(ShortClassName(type))); }
  template <class S>
  bool ContainsState() const {
    return ContainsState(std::string_view(ShortNameOf<S>()));
  }
  /// Whether the current state is an S or derives from S (false when there is none).
  template <class S>
  bool IsState() const {
    return dynamic_cast<const S*>(currentState) != nullptr;
  }
  /// Whether the current state's exact class is one of `types` (false when there is none).
  bool IsState(std::initializer_list<std::type_index> types) const;

  virtual void ClearStatesHistory() { statesHistory.clear(); }
  /// Appends the current state (possibly none); an append that reaches 4 entries drops the oldest.
  virtual void SaveCurrentStateToHistory();
  /// Removes and returns the last history entry; fails when the history is empty.
  virtual T* PopState();
  /// Forgets the current state: no exit runs; the current name and the history stay.
  virtual void Reset() { currentState = nullptr; }
  /// Switches to the last history entry's state without saving.
  virtual void ChangeToPreviousState();
  /// SwitchToState(name, Regular, true).
  virtual void SwitchToState(std::string_view nextStateName);
  /// SwitchToState(name, Regular, save).
  virtual void SwitchToState(std::string_view nextStateName, bool saveCurrentStateToHistory);
  /// Saves the history first (if asked, even when the switch then fails or changes nothing), then
  /// runs the old state's exit (bit 0), makes the new state current, and runs its enter (bit 1).
  /// Switching to the current state runs nothing.
  virtual void SwitchToState(std::string_view nextStateName, SwitchType switchType, bool saveCurrentStateToHistory);
  /// Forward to the current state; nothing when there is none.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();

  T* GetCurrentState() const { return currentState; }
  const std::string& GetCurrentStateName() const { return currentStateName; }
  std::span<T* const> GetStatesHistory() const { return statesHistory; }
  /// The registered names, in name order.
  std::vector<std::string> GetStateNames() const;

 protected:
  explicit StateMachine(StateMachineKey) { statesHistory.reserve(historyCapacity + 1); }

  /// Adds OnPreReset to PreReset. Derived machines extend it and call this first.
  virtual void Subscribe();
  virtual void OnPreReset() { Reset(); }
  /// Creates and registers one state of every concrete class GetNestedStatesTypes finds.
  virtual void CollectStates();
  /// Creates one state of `type`: its name and machine are set and it is registered
  /// (RegisterState) before its class's own constructor runs.
  virtual T& CreateState(const StateClass& type);
  /// The state classes declared in `type` (one level deep, declaration order) that derive from T,
  /// T itself excluded; with `includeInherited`, followed by those of its base classes.
  virtual std::vector<const StateClass*> GetNestedStatesTypes(const StateClassTable& type, bool includeInherited) const;
  /// Registers a state being created, under the short name of `type`; a name already present
  /// keeps its first state and this one is ignored.
  virtual void RegisterState(const StateClass& type, State& state);
  /// Adds `state` under `name` (the machine owns it); fails when `name` is present.
  virtual T& RegisterState(const std::string& name, std::unique_ptr<T> state);
  /// Runs after CollectStates (single-instance checks and the like).
  virtual void OnConstructed() {}
  /// The owning entity handed to states' `host` fields; null unless the machine is hosted.
  virtual engine::Component* GetStateHost() const { return nullptr; }

  /// The class table of the machine (its most-derived class's).
  const StateClassTable& GetMachineClass() const { return *machineClass; }
  /// Takes ownership of `state` without registering it.
  T& Adopt(std::unique_ptr<T> state);
  /// The short class name of this machine, as messages give it.
  const std::string& GetMachineName() const { return ShortClassName(typeid(*this)); }

  std::vector<T*> statesHistory;                    ///< oldest first
  std::string currentStateName;                     ///< the name the current state was made current under
  T* currentState = nullptr;                        ///< none before Init and after a reset
  std::map<std::string, State*, std::less<>> states;  ///< every registered state by name (each a T)
  const std::type_info& machineStateType = typeid(T);

 private:
  template <class M, class... A>
  friend std::unique_ptr<M> CreateStateMachine(A&&... arguments);

  void Construct(const StateClassTable& machineClass_);
  void InitByName(std::string_view name);

  const StateClassTable* machineClass = &EmptyStateClassTable();
  std::vector<std::unique_ptr<State>> ownedStates;  // every state created, ignored duplicates too
};

// ---- implementation ----

template <class M, class... A>
std::unique_ptr<M> CreateStateMachine(A&&... arguments) {
  std::unique_ptr<M> machine(new M(StateMachineKey{}, std::forward<A>(arguments)...));
  machine->Construct(StateClassesOf<M>());
  return machine;
}

template <class T>
StateMachine<T>::~StateMachine() {
  Events::PreReset -= Bind<&StateMachine::OnPreReset>(this);
}

template <class T>
void StateMachine<T>::Construct(const StateClassTable& machineClass_) {
  machineClass = &machineClass_;
  Subscribe();
  CollectStates();
  OnConstructed();
}

template <class T>
void StateMachine<T>::Subscribe() {
  Events::PreReset += Bind<&StateMachine::OnPreReset>(this);
}

template <class T>
void StateMachine<T>::CollectStates() {
  for (const StateClass* type : GetNestedStatesTypes(*machineClass, true)) {
    if (type->isAbstract) continue;
    if (IsGenericClass(*type->type)) detail::ThrowGenericState();
    CreateState(*type);
  }
}

template <class T>
std::vector<const StateClass*> StateMachine<T>::GetNestedStatesTypes(const StateClassTable& type,
                                                                     bool includeInherited) const {
  std::vector<const StateClass*> found;
  for (const StateClassTable* level = &type; level != nullptr; level = includeInherited ? level->base : nullptr) {
    for (const StateClass& nested : level->nested)
      if (*nested.type != typeid(T) && nested.DerivesFrom<T>()) found.push_back(&nested);
  }
  return found;
}

template <class T>
T& StateMachine<T>::CreateState(const StateClass& type) {
  struct Registration {
    StateMachine* machine;
    const StateClass* type;
  } registration{this, &type};
  detail::StateCreation creation;
  creation.name = ShortClassName(*type.type);
  creation.machine = this;
  creation.host = GetStateHost();
  creation.registerContext = &registration;
  creation.registerState = [](void* context, State& state) {
    auto* r = static_cast<Registration*>(context);
    r->machine->RegisterState(*r->type, state);
  };
  detail::StateCreation* const outer = detail::currentStateCreation;
  detail::currentStateCreation = &creation;
  std::unique_ptr<State> created;
  try {
    created.reset(type.create());
  } catch (...) {
    detail::currentStateCreation = outer;
    // The state registered itself before its constructor failed: take the dangling entry out.
    for (auto it = states.begin(); it != states.end(); ++it) {
      if (it->second == creation.state) {
        states.erase(it);
        break;
      }
    }
    throw;
  }
  detail::currentStateCreation = outer;
  T& state = static_cast<T&>(*created);
  ownedStates.push_back(std::move(created));
  return state;
}

template <class T>
void StateMachine<T>::RegisterState(const StateClass& type, State& state) {
  // Called from the State constructor: only the State part exists yet, so the table keeps the
  // State pointer; it is converted to T when looked up, by which time T is constructed.
  const std::string& key = ShortClassName(*type.type);
  if (states.find(key) != states.end()) return;
  states.emplace(key, &state);
}

template <class T>
T& StateMachine<T>::RegisterState(const std::string& name, std::unique_ptr<T> state) {
  if (states.find(name) != states.end()) detail::ThrowDuplicateKey(name);
  T& registered = Adopt(std::move(state));
  states.emplace(name, &registered);
  return registered;
}

template <class T>
T& StateMachine<T>::Adopt(std::unique_ptr<T> state) {
  T& adopted = *state;
  ownedStates.push_back(std::move(state));
  return adopted;
}

template <class T>
bool StateMachine<T>::ContainsState(std::string_view stateName) const {
  return states.find(stateName) != states.end();
}

template <class T>
T& StateMachine<T>::GetState(std::string_view stateName) {
  const auto found = states.find(stateName);
  if (found == states.end()) detail::ThrowUnknownKey(stateName);
  return static_cast<T&>(*found->second);
}

template <class T>
std::vector<std::string> StateMachine<T>::GetStateNames() const {
  std::vector<std::string> names;
  names.reserve(states.size());
  for (const auto& [key, state] : states) names.push_back(key);
  return names;
}

template <class T>
bool StateMachine<T>::IsState(std::initializer_list<std::type_index> types) const {
  if (currentState == nullptr) return false;
  const std::type_index current(typeid(*currentState));
  for (const std::type_index& type : types)
    if (type == current) return true;
  return false;
}

template <class T>
void StateMachine<T>::Init(const std::type_info& type) {
  InitByName(ShortClassName(type));
}

template <class T>
void StateMachine<T>::Init(State& state) {
  InitByName(ShortClassName(typeid(state)));
}

template <class T>
void StateMachine<T>::InitByName(std::string_view name) {
  const auto found = states.find(name);
  if (found == states.end()) throw Exceptions::Exception(detail::MissingStateMessage(GetMachineName(), name));
  currentState = static_cast<T*>(found->second);
  currentStateName = found->first;
  currentState->OnEnter(nullptr);
  ClearStatesHistory();
  SaveCurrentStateToHistory();
}

template <class T>
void StateMachine<T>::ChangeState(const std::type_info& type) {
  SwitchToState(std::string_view(ShortClassName(type)));
}

template <class T>
void StateMachine<T>::ChangeState(State& state) {
  SwitchToState(std::string_view(ShortClassName(typeid(state))));
}

template <class T>
void StateMachine<T>::BackToPreviousState() {
  ChangeToPreviousState();
}

template <class T>
void StateMachine<T>::SaveCurrentStateToHistory() {
  statesHistory.push_back(currentState);
  if (statesHistory.size() > historyCapacity) statesHistory.erase(statesHistory.begin());
}

template <class T>
T* StateMachine<T>::PopState() {
  if (statesHistory.empty()) detail::ThrowNoPreviousState();
  T* last = statesHistory.back();
  statesHistory.pop_back();
  return last;
}

template <class T>
void StateMachine<T>::ChangeToPreviousState() {
  T* previous = PopState();
  // An entry saved while no state was current names nothing to go back to.
  if (previous == nullptr) detail::ThrowNoPreviousState();
  SwitchToState(std::string_view(previous->GetName()), false);
}

template <class T>
void StateMachine<T>::SwitchToState(std::string_view nextStateName) {
  SwitchToState(nextStateName, SwitchType::Regular, true);
}

template <class T>
void StateMachine<T>::SwitchToState(std::string_view nextStateName, bool saveCurrentStateToHistory) {
  SwitchToState(nextStateName, SwitchType::Regular, saveCurrentStateToHistory);
}

template <class T>
void StateMachine<T>::SwitchToState(std::string_view nextStateName, SwitchType switchType,
                                    bool saveCurrentStateToHistory) {
  if (saveCurrentStateToHistory) SaveCurrentStateToHistory();
  const auto found = states.find(nextStateName);
  if (found == states.end()) {
    throw Exceptions::Exception(detail::MissingTransitionMessage(GetMachineName(), nextStateName, currentState));
  }
  T* next = static_cast<T*>(found->second);
  T* previous = currentState;
  if (next == previous) return;
  if (HasFlag(switchType, SwitchType::FirePrevExitEvent) && previous != nullptr) previous->OnExit(next);
  // The exit may have switched or reset this machine itself; the switch still completes as asked.
  currentState = next;
  currentStateName = found->first;  // the key: `nextStateName` may view a string the exit changed
  if (HasFlag(switchType, SwitchType::FireNextEnterEvent)) next->OnEnter(previous);
}

template <class T>
void StateMachine<T>::Update() {
  if (currentState != nullptr) currentState->Update();
}

template <class T>
void StateMachine<T>::LateUpdate() {
  if (currentState != nullptr) currentState->LateUpdate();
}

template <class T>
void StateMachine<T>::FixedUpdate() {
  if (currentState != nullptr) currentState->FixedUpdate();
}

}  // namespace Orvane
