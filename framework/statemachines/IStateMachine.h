#pragma once
// Orvane::IStateMachine — what a state uses to talk to the machine that owns it.
//
// Types are named by their std::type_info; a state is looked up under the short name of its class
// (see ClassName.h). The template forms are the usual spelling: machine.ChangeState<Game>().

#include <string_view>
#include <typeinfo>

#include "framework/statemachines/ClassName.h"

namespace Orvane {

class State;

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;

  /// Makes the state named after `type` current without a transition (no exit of the old one).
  virtual void Init(const std::type_info& type) = 0;
  /// Switches to the state named after `type` (a regular switch that saves the history).
  virtual void ChangeState(const std::type_info& type) = 0;
  /// Switches back to the last state of the history, without saving.
  virtual void BackToPreviousState() = 0;
  /// Whether a state is registered under `stateName`.
  virtual bool ContainsState(std::string_view stateName) const = 0;
  /// The state registered under `stateName`; std::out_of_range when there is none.
  virtual State& GetState(std::string_view stateName) = 0;

  template <class S>
  void Init() {
    Init(typeid(S));
  }
  template <class S>
  void ChangeState() {
    ChangeState(typeid(S));
  }
  /// The state named after S if it is an S, else null; std::out_of_range when none has that name.
  template <class S>
  S* GetState() {
    return GetState<S>(ShortNameOf<S>());
  }
  /// The state registered under `stateName` if it is an S, else null; std::out_of_range when
  /// none has that name.
  template <class S>
  S* GetState(std::string_view stateName) {
    return dynamic_cast<S*>(&GetState(stateName));
  }

 protected:
  IStateMachine() = default;
  IStateMachine(const IStateMachine&) = delete;
  IStateMachine& operator=(const IStateMachine&) = delete;
};

}  // namespace Orvane
