#pragma once
// Orvane::Attributes::SubscribeToStateAttribute — binds the methods a class lists in its state
// method table (StateMethod.h) to the states they are named after.
//
// A method named prefix + state name + event word ("GlobalState" + "Menu" + "Enter") is added to
// that state's callback list of the event word ("Enter" -> enter, "Exit" -> exit, "Update" ->
// update). The name is cut into words where the case changes (GlobalStateMainMenuEnter ->
// Global State Main Menu Enter; UIStateHUDEnter -> UI State HUD Enter; GlobalStateLevel2Enter ->
// Global State Level 2 Enter): the prefix's two words go, the last word is the event word and the
// others, joined, the state name. Each class's bindings are resolved once per machine kind and
// cached for the process, also when the resolution fails part way (the bindings before the
// failing method stay cached, and in place). Failures are Exceptions::Exception with the system's
// messages. Main thread only.
//
//   SubscribeToGlobalStateAttribute::Subscribe(this);       // an instance's methods
//   SubscribeToGlobalStateAttribute::Unsubscribe(this);
//   SubscribeToGlobalStateAttribute::Subscribe<MusicManager>();   // a static class's methods

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/statemachines/IStateMachine.h"
#include "framework/statemachines/MulticastAction.h"
#include "framework/statemachines/State.h"
#include "framework/statemachines/StateMethod.h"

namespace Orvane::Attributes {

class SubscribeToStateAttribute {
 public:
  /// One line of a class's table as the class sees it: the line and the table that lists it
  /// (the class's own or an inherited one).
  struct MethodInfo {
    const StateMethod* method = nullptr;
    const StateMethodTable* level = nullptr;
  };
  /// A resolved binding: the method, the state's callback list it goes to, and the state.
  struct TypeInfo {
    MethodInfo methodInfo;
    MulticastAction<> State::*eventInfo = nullptr;
    State* state = nullptr;
  };

  /// Binds every method of `type` with mark `kind` to its state of `stateMachine`, calling it on
  /// `instance` (a pointer to an object of `type`'s class; null for static methods).
  static void Subscribe(StateMethodKind kind, IStateMachine& stateMachine, const StateMethodTable& type,
                        void* instance, std::string_view prefix);
  /// Removes the callbacks Subscribe added for the same class and instance (the last equal each).
  static void Unsubscribe(StateMethodKind kind, IStateMachine& stateMachine, const StateMethodTable& type,
                          void* instance, std::string_view prefix);
  /// The cached bindings of `type` for `kind`, resolved on first use.
  static const std::vector<TypeInfo>& GetTypesInfo(StateMethodKind kind, IStateMachine& stateMachine,
                                                   const StateMethodTable& type, std::string_view prefix);
  /// The class's own lines, then the instance lines it inherits (a name listed again once).
  static std::vector<MethodInfo> GetMethods(const StateMethodTable& type);
  /// Resolves one method name into a binding (see the name rules above).
  static TypeInfo CreateTypeInfo(IStateMachine& stateMachine, const MethodInfo& methodInfo, std::string_view prefix);

  /// The state name and the event word of `methodName` (prefix included, as the methods are named).
  struct NameParts {
    std::string stateName;
    std::string eventWord;
  };
  static NameParts SplitMethodName(std::string_view methodName, std::string_view prefix);

  static bool IsHasInfoCache(const StateMethodTable& type);
  static bool IsHasInfoCache(StateMethodKind kind, const StateMethodTable& type);
  /// Forgets every resolved binding. For tests that make machines anew in one process: the cached
  /// bindings point at the states of the machines that existed at first resolution.
  static void ClearInfoCache();

 private:
  static std::map<std::type_index, std::map<StateMethodKind, std::vector<TypeInfo>>>& TypesInfo();
};

namespace detail {
/// `instance` as a pointer to the class whose table C::StateMethods() is (C's own or inherited).
template <class C>
void* StateMethodsInstance(C* instance) {
  if constexpr (requires { typename C::OrvaneStateMethodsOwner; }) {
    return static_cast<typename C::OrvaneStateMethodsOwner*>(instance);
  } else {
    return instance;
  }
}
/// C's table; an empty one when C has none.
template <class C>
const StateMethodTable& StateMethodsOf() {
  if constexpr (requires { typename C::OrvaneStateMethodsOwner; }) {
    return C::StateMethods();
  } else {
    static constexpr StateMethodTable none{&typeid(C), {}, nullptr, nullptr};
    return none;
  }
}
}  // namespace detail

/// The binder of one machine kind: Machine is BaseGlobalStateMachine or BaseUIStateMachine.
template <class Self, class Machine, StateMethodKind Kind>
class SubscribeToMachineStateAttribute : public SubscribeToStateAttribute {
 public:
  static constexpr StateMethodKind kind = Kind;

  /// Binds every method of `type` with this mark, calling it on `instance` (null: static methods
  /// only). Fails with the machine's GetInstance message when the machine was not made yet.
  static void Subscribe(const StateMethodTable& type, void* instance) {
    SubscribeToStateAttribute::Subscribe(Kind, Machine::GetInstance(), type, instance, Self::methodKeyPrefix);
  }
  static void Unsubscribe(const StateMethodTable& type, void* instance) {
    SubscribeToStateAttribute::Unsubscribe(Kind, Machine::GetInstance(), type, instance, Self::methodKeyPrefix);
  }
  /// Subscribe(class of instance, instance).
  template <class C>
  static void Subscribe(C* instance) {
    Subscribe(detail::StateMethodsOf<C>(), detail::StateMethodsInstance(instance));
  }
  template <class C>
  static void Unsubscribe(C* instance) {
    Unsubscribe(detail::StateMethodsOf<C>(), detail::StateMethodsInstance(instance));
  }
  /// Binds the static methods of class C (no instance), as the director does at C's turn.
  template <class C>
  static void SubscribeStatic() {
    Subscribe(detail::StateMethodsOf<C>(), nullptr);
  }
};

}  // namespace Orvane::Attributes
