#pragma once
// Orvane::StateMethod, StateMethodTable — the per-class table of methods bound to states by name.
//
// A class reacts to a state of the global or UI machine by naming a method after it — prefix,
// state name, then Enter, Exit or Update ("GlobalStateMenuEnter", "UIStateMenuExit") — and listing
// the method, one line each, in its table:
//
//   class MusicManager : public StaticInitialization<MusicManager> {
//     static void GlobalStateMenuEnter();
//     static void GlobalStateGameEnter();
//    public:
//     ORVANE_STATE_METHODS(MusicManager, StaticInitialization<MusicManager>,
//         ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
//         ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))
//   };
//
// The method's name in the table is spelled from the method itself, so they cannot disagree.
// Static and instance methods taking no arguments may be listed, private ones too. The second
// argument is the class's direct base (`void` for none): the instance methods its table lists are
// inherited (after the class's own; a method the class lists again by name is listed once). The
// macro declares the public static StateMethods(); put it where it stays public. A class with no
// such methods declares nothing. The binder is SubscribeToStateAttribute.h.

#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "framework/kernel/Event.h"

namespace Orvane {

/// Which machine a method binds to: the mark its table line carries.
enum class StateMethodKind { GlobalState, UIState };

/// One line of a class's table.
struct StateMethod {
  std::string_view name;
  StateMethodKind kind = StateMethodKind::GlobalState;
  bool isStatic = false;
  /// The callback calling the method on `instance` (ignored for a static method).
  EventSubscriber<> (*callback)(void* instance) = nullptr;

  template <auto Method>
  static constexpr StateMethod Of(std::string_view name, StateMethodKind kind);
};

/// A class's lines and its base class's table.
struct StateMethodTable {
  const std::type_info* type = nullptr;                   ///< the declaring class
  std::span<const StateMethod> methods;                   ///< its own lines, in order
  const StateMethodTable& (*base)() = nullptr;            ///< the nearest base table, or null
  void* (*toBase)(void* instance) = nullptr;              ///< converts a pointer to the base table's class

  template <class Self, class Base>
  static constexpr StateMethodTable Of(std::span<const StateMethod> methods);
};

template <auto Method>
constexpr StateMethod StateMethod::Of(std::string_view name, StateMethodKind kind) {
  StateMethod line;
  line.name = name;
  line.kind = kind;
  if constexpr (std::is_member_function_pointer_v<decltype(Method)>) {
    using Class = typename detail::MemberOf<decltype(Method)>::Class;
    static_assert(std::is_invocable_v<decltype(Method), Class*>, "a state method takes no arguments");
    line.isStatic = false;
    line.callback = [](void* instance) { return EventSubscriber<>(MethodBinding<Method>{instance}); };
  } else {
    static_assert(std::is_invocable_v<decltype(Method)>, "a state method takes no arguments");
    line.isStatic = true;
    line.callback = [](void*) { return EventSubscriber<>(FunctionBinding<Method>{}); };
  }
  return line;
}

template <class Self, class Base>
constexpr StateMethodTable StateMethodTable::Of(std::span<const StateMethod> methods) {
  static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, Self>,
                "the second argument of ORVANE_STATE_METHODS is the class's base class");
  StateMethodTable table;
  table.type = &typeid(Self);
  table.methods = methods;
  if constexpr (!std::is_void_v<Base>) {
    if constexpr (requires { typename Base::OrvaneStateMethodsOwner; }) {
      using Owner = typename Base::OrvaneStateMethodsOwner;
      table.base = &Owner::StateMethods;
      table.toBase = [](void* instance) -> void* { return static_cast<Owner*>(static_cast<Self*>(instance)); };
    }
  }
  return table;
}

}  // namespace Orvane

/// Declares the state methods of `Self`: ORVANE_STATE_METHODS(Self, Base, lines...).
#define ORVANE_STATE_METHODS(Self, Base, ...)                                                  \
  using OrvaneStateMethodsOwner = Self;                                                        \
  static const ::Orvane::StateMethodTable& StateMethods() {                                    \
    using OrvaneSelf = Self;                                                                   \
    static constexpr ::Orvane::StateMethod orvaneMethods[] = {__VA_ARGS__};                    \
    static constexpr ::Orvane::StateMethodTable orvaneTable =                                  \
        ::Orvane::StateMethodTable::Of<Self, Base>(orvaneMethods);                             \
    return orvaneTable;                                                                        \
  }

/// A method bound to a state of the global machine (SubscribeToGlobalState).
#define ORVANE_GLOBAL_STATE_METHOD(method) \
  ::Orvane::StateMethod::Of<&OrvaneSelf::method>(#method, ::Orvane::StateMethodKind::GlobalState)
/// A method bound to a state of the UI machine (SubscribeToUIState).
#define ORVANE_UI_STATE_METHOD(method) \
  ::Orvane::StateMethod::Of<&OrvaneSelf::method>(#method, ::Orvane::StateMethodKind::UIState)
