#pragma once
// Orvane::StateClass, StateClassTable — the explicit registration of state classes.
//
// A machine's states are the classes nested in it (and in its base classes, and for a hosted
// machine in its host's classes). C++ cannot enumerate nested classes, so every class that
// declares state classes lists them once, in declaration order, right after them:
//
//   class GlobalStateMachine : public BaseGlobalStateMachine {
//    public:
//     class Finish : public GlobalState { ... };
//     class Game : public GlobalState {};
//     class Menu : public GlobalState {};
//     ORVANE_STATE_CLASSES(GlobalStateMachine, BaseGlobalStateMachine, Finish, Game, Menu)
//     ...
//   };
//
// The first argument is the class itself, the second its direct base (`void` for none); the base's
// table, if it has one, follows the class's own, so a class's states come before its base's. The
// macro declares the public static StateClasses(); put it where it stays public. Listing a class
// that is not a state fails to compile; abstract state classes may be listed (they are skipped).

#include <array>
#include <span>
#include <type_traits>
#include <typeinfo>

namespace Orvane {

class State;

/// One state class of a table.
struct StateClass {
  const std::type_info* type = nullptr;
  bool isAbstract = false;
  State* (*create)() = nullptr;     ///< null for an abstract class
  void (*throwPointer)() = nullptr; ///< throws a null pointer of the class (see DerivesFrom)

  template <class S>
  static constexpr StateClass Of();

  /// Whether the class is T or derives from T. C++ has no run-time subclass test on types, but a
  /// thrown pointer is caught by a handler for a pointer to any unambiguous public base. Used
  /// while a machine collects its states only.
  template <class T>
  bool DerivesFrom() const {
    try {
      throwPointer();
    } catch (T*) {
      return true;
    } catch (...) {
    }
    return false;
  }
};

/// The state classes one class declares directly, and the table of its base class.
struct StateClassTable {
  const std::type_info* type = nullptr;       ///< the declaring class
  std::span<const StateClass> nested;         ///< its own state classes, in declaration order
  const StateClassTable* base = nullptr;      ///< the nearest base class's table, or null

  /// The table of Self, with direct base Base (void for none) and own state classes States.
  template <class Self, class Base, class... States>
  static const StateClassTable& Of();
};

/// The table of a class with no state classes of its own and no base table.
const StateClassTable& EmptyStateClassTable();

template <class S>
constexpr StateClass StateClass::Of() {
  static_assert(std::is_base_of_v<State, S>, "a state class table lists state classes only");
  StateClass entry;
  entry.type = &typeid(S);
  entry.isAbstract = std::is_abstract_v<S>;
  if constexpr (!std::is_abstract_v<S>) {
    static_assert(std::is_default_constructible_v<S>, "a state class needs a parameterless constructor");
    entry.create = []() -> State* { return new S(); };
  }
  entry.throwPointer = [] { throw static_cast<S*>(nullptr); };
  return entry;
}

template <class Self, class Base, class... States>
const StateClassTable& StateClassTable::Of() {
  static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, Self>,
                "the second argument of ORVANE_STATE_CLASSES is the class's base class");
  static constexpr std::array<StateClass, sizeof...(States)> nested{StateClass::Of<States>()...};
  static const StateClassTable table = [] {
    StateClassTable t;
    t.type = &typeid(Self);
    t.nested = nested;
    if constexpr (!std::is_void_v<Base>) {
      if constexpr (requires { Base::StateClasses(); }) t.base = &Base::StateClasses();
    }
    return t;
  }();
  return table;
}

/// The table a machine class M collects from: its own when it has one, else none.
template <class M>
const StateClassTable& StateClassesOf() {
  if constexpr (requires { typename M::OrvaneStateClassesOwner; }) {
    static_assert(std::is_same_v<typename M::OrvaneStateClassesOwner, M>,
                  "this class's base declares ORVANE_STATE_CLASSES: declare the class's own as well "
                  "(ORVANE_STATE_CLASSES(Class, Base) when it adds no state)");
    return M::StateClasses();
  } else {
    return EmptyStateClassTable();
  }
}

}  // namespace Orvane

/// Declares the state classes of `Self`: ORVANE_STATE_CLASSES(Self, Base, States...).
#define ORVANE_STATE_CLASSES(Self, ...)                 \
  using OrvaneStateClassesOwner = Self;                 \
  static const ::Orvane::StateClassTable& StateClasses() { \
    return ::Orvane::StateClassTable::Of<Self, __VA_ARGS__>(); \
  }
