#include "framework/statemachines/State.h"

#include <array>

#include "engine/core/Component.h"
#include "framework/kernel/Exceptions.h"

namespace Orvane {

State::State() {
  detail::StateCreation* creation = detail::currentStateCreation;
  if (creation == nullptr || creation->state != nullptr) return;
  // This is the state the machine is creating: it gets its name and machine and is registered
  // now, before the constructors of its own class levels run.
  creation->state = this;
  name = creation->name;
  machine = creation->machine;
  creation->registerState(creation->registerContext, *this);
}

void State::OnEnter(State* /*previousState*/) { enter.Invoke(); }
void State::OnExit(State* /*nextState*/) { exit.Invoke(); }
void State::LogEnter(State* /*previousState*/) {}
void State::LogExit(State* /*nextState*/) {}
void State::Update() { update.Invoke(); }
void State::LateUpdate() { lateUpdate.Invoke(); }
void State::FixedUpdate() { fixedUpdate.Invoke(); }

std::span<const State::CallbackList> State::CallbackLists() {
  static constexpr std::array<CallbackList, 5> lists{{
      {"enter", &State::enter},
      {"exit", &State::exit},
      {"update", &State::update},
      {"lateUpdate", &State::lateUpdate},
      {"fixedUpdate", &State::fixedUpdate},
  }};
  return lists;
}

namespace detail {

engine::Component* CurrentStateHost() {
  return currentStateCreation == nullptr ? nullptr : currentStateCreation->host;
}

void ThrowWrongHost(const std::type_info& wanted, const engine::Component& host) {
  const std::string stateName = currentStateCreation == nullptr ? std::string() : std::string(currentStateCreation->name);
  throw Exceptions::Exception("State [" + stateName + "] wants a host of type [" + ShortClassName(wanted) +
                              "], but its machine is hosted by [" + ShortClassName(typeid(host)) + "]");
}

}  // namespace detail
}  // namespace Orvane
