#pragma once
// Orvane::State — one state of a state machine.
//
// A state has a name (the short name of its class, "Menu"), the machine that owns it, and five
// callback lists run at its moments: `enter` when it is entered, `exit` when it is left, `update`,
// `lateUpdate` and `fixedUpdate` by the per-frame, after-all-updates and physics-step updates.
// The lists are multicast actions (MulticastAction.h): a snapshot is run, duplicates run twice,
// removal takes the last equal callback.
//
// A machine creates its states itself (StateMachine::CollectStates). While it does, the state's
// constructor already sees its name, its machine and — in a hosted machine — the owning entity:
//
//   class Character : public Node {
//     class Run : public CharacterState {
//       Character* host = StateHost<Character>();   // the owning character, before Run() runs
//      public:
//       Run() { /* GetName() == "Run", GetStateMachine() and host are set */ }
//     };
//   };
//
// Each class level of a state can declare its own typed `host` field this way.

#include <span>
#include <string>
#include <string_view>

#include "framework/statemachines/IStateMachine.h"
#include "framework/statemachines/MulticastAction.h"

namespace engine {
class Component;
}

namespace Orvane {

class State {
 public:
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::string name;                 ///< the registered name: the short name of the state's class
  IStateMachine* machine = nullptr; ///< the machine that owns the state
  MulticastAction<> enter;          ///< run when the state is entered
  MulticastAction<> exit;           ///< run when the state is left
  MulticastAction<> update;         ///< run by Update
  MulticastAction<> lateUpdate;     ///< run by LateUpdate
  MulticastAction<> fixedUpdate;    ///< run by FixedUpdate

  /// Hook; nothing in the framework calls it.
  virtual void Initialize() {}
  /// Runs the `enter` callbacks. `previousState` is null when there was none.
  virtual void OnEnter(State* previousState);
  /// Runs the `exit` callbacks. `nextState` is null when there is none.
  virtual void OnExit(State* nextState);
  /// Diagnostic hooks; no machine operation calls them.
  virtual void LogEnter(State* previousState);
  virtual void LogExit(State* nextState);
  /// Asks the owning machine to change to state S.
  template <class S>
  void GoTo() {
    machine->ChangeState<S>();
  }
  /// Run the `update`, `lateUpdate` and `fixedUpdate` callbacks.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();

  const std::string& GetName() const { return name; }
  void SetName(std::string_view name_) { name = name_; }
  IStateMachine* GetStateMachine() const { return machine; }
  void SetStateMachine(IStateMachine* machine_) { machine = machine_; }

  /// One callback list by its member name ("enter", "exit", "update", "lateUpdate",
  /// "fixedUpdate"), as method-name subscriptions find them.
  struct CallbackList {
    std::string_view name;
    MulticastAction<> State::*list;
  };
  /// The five lists, in field order.
  static std::span<const CallbackList> CallbackLists();

 protected:
  /// Outside a machine's creation of the state, name and machine start empty.
  State();
};

namespace detail {

// Set by a machine around the creation of one of its states (StateMachine::CreateState). The
// State constructor takes name and machine from it and registers the state before the state
// class's own constructor runs; StateHost<H>() reads the host from it.
struct StateCreation {
  std::string_view name;
  IStateMachine* machine = nullptr;
  engine::Component* host = nullptr;   // the owning entity of a hosted machine
  void (*registerState)(void* context, State& state) = nullptr;
  void* registerContext = nullptr;
  State* state = nullptr;              // the state being created, once its State part exists
};

inline constinit StateCreation* currentStateCreation = nullptr;

engine::Component* CurrentStateHost();
[[noreturn]] void ThrowWrongHost(const std::type_info& wanted, const engine::Component& host);

}  // namespace detail

/// The host of the hosted machine creating the state under construction, as an H; null outside a
/// hosted machine's creation of a state. Throws Exceptions::Exception when the host is not an H.
/// Meant for the default initialiser of a state's `host` field.
template <class H>
H* StateHost() {
  engine::Component* host = detail::CurrentStateHost();
  if (host == nullptr) return nullptr;
  if (H* typed = dynamic_cast<H*>(host)) return typed;
  detail::ThrowWrongHost(typeid(H), *host);
}

}  // namespace Orvane
