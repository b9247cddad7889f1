#pragma once
// Orvane::UIClass — one entry of a registration table of the UI machine's classes.
//
// The UI machine's states are not nested classes: they are named after the screen and popup
// presentation classes of the framework and the game, and a declared UIState subclass replaces
// the plain state of the same name (or adds a new one). Each layer lists its classes once, in
// declaration order, and hands its table to the UI machine (framework first, then the game):
//
//   constexpr UIClass uiClasses[] = {
//       UIClass::Screen<Menu>(), UIClass::Screen<Game>(), UIClass::Screen<Finish>(),
//       UIClass::Popup<Settings>(),
//       UIClass::State<UIStateMachine::Finish>(),
//   };
//
// Abstract classes may be listed; they are skipped.

#include <type_traits>
#include <typeinfo>

#include "framework/statemachines/IPresentation.h"
#include "framework/statemachines/UIState.h"

namespace Orvane {

struct UIClass {
  enum class Kind { Screen, Popup, State };

  const std::type_info* type = nullptr;
  Kind kind = Kind::Screen;
  bool isAbstract = false;
  UIState* (*create)() = nullptr;  ///< for a concrete declared UIState class

  /// A screen presentation class.
  template <class P>
  static constexpr UIClass Screen() {
    static_assert(std::is_base_of_v<IPresentation, P>, "a screen class is a presentation");
    return {&typeid(P), Kind::Screen, std::is_abstract_v<P>, nullptr};
  }
  /// A popup presentation class.
  template <class P>
  static constexpr UIClass Popup() {
    static_assert(std::is_base_of_v<IPresentation, P>, "a popup class is a presentation");
    return {&typeid(P), Kind::Popup, std::is_abstract_v<P>, nullptr};
  }
  /// A declared UIState subclass.
  template <class S>
  static constexpr UIClass State() {
    static_assert(std::is_base_of_v<UIState, S>, "a declared UI state derives from UIState");
    UIClass entry{&typeid(S), Kind::State, std::is_abstract_v<S>, nullptr};
    if constexpr (!std::is_abstract_v<S>) entry.create = []() -> UIState* { return new S(); };
    return entry;
  }
};

}  // namespace Orvane
