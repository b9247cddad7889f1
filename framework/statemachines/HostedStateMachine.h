#pragma once
// Orvane::HostedStateMachine<T, THost> — a state machine owned by an entity, whose states can be
// nested in the entity's class and reach the entity through their `host` fields.
//
// The states are those listed by the machine's own class (and its bases), followed by those
// listed by the host's class (and its bases), the first of a name winning — so a derived entity
// that lists its own version of a state replaces its base's. Every class level of a state may
// declare `H* host = StateHost<H>();` and so receives the host before its constructor runs.
//
//   class Character : public Node {
//    public:
//     class Idle : public CharacterState { Character* host = StateHost<Character>(); };
//     ORVANE_STATE_CLASSES(Character, Node, Idle, Run, Finished, Losed)
//     Character() : stateMachine(CreateStateMachine<HostedStateMachine<CharacterState, Character>>(this)) {}
//   };
//
// A derived entity whose constructor runs after the machine was made hands its own table:
// CreateStateMachine<...>(this, &Player::StateClasses()). THost is a component (the entity chain
// derives from engine::Component); states are collected only while the host is alive.

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "framework/statemachines/StateMachine.h"

namespace Orvane {

template <class T, class THost = engine::Component>
class HostedStateMachine : public StateMachine<T> {
  static_assert(std::is_base_of_v<engine::Component, THost>, "a machine's host is a component");

 public:
  static constexpr std::string_view hostFieldName = "host";

  ORVANE_STATE_CLASSES(HostedStateMachine, StateMachine<T>)

  /// A machine owned by `host`, with the states listed by THost's class (when it lists any).
  HostedStateMachine(StateMachineKey key, THost* host_) : HostedStateMachine(key, host_, HostTable()) {}
  /// A machine owned by `host`, with the states listed by `hostClass` (the host's most-derived
  /// class's table; null for none).
  HostedStateMachine(StateMachineKey key, THost* host_, const StateClassTable* hostClass_)
      : StateMachine<T>(key), host(host_), hostClass(hostClass_) {}

  THost* GetHost() const { return host; }

 protected:
  /// Collects only while the host is a live entity.
  void CollectStates() override {
    if (host == nullptr || host->isDestroying()) return;
    StateMachine<T>::CollectStates();
  }
  /// The machine's own classes (as the core finds them), then the host's.
  std::vector<const StateClass*> GetNestedStatesTypes(const StateClassTable& type, bool includeInherited) const override {
    std::vector<const StateClass*> found = StateMachine<T>::GetNestedStatesTypes(type, includeInherited);
    if (hostClass != nullptr) {
      std::vector<const StateClass*> hosted = StateMachine<T>::GetNestedStatesTypes(*hostClass, includeInherited);
      found.insert(found.end(), hosted.begin(), hosted.end());
    }
    return found;
  }
  engine::Component* GetStateHost() const override { return host; }

  THost* host;                         ///< the entity that owns the machine
  const StateClassTable* hostClass;    ///< the state classes of the host's class, or null

 private:
  static const StateClassTable* HostTable() {
    if constexpr (requires { THost::StateClasses(); }) {
      return &THost::StateClasses();
    } else {
      return nullptr;
    }
  }
};

}  // namespace Orvane
