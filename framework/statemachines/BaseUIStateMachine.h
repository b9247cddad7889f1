#pragma once
// Orvane::BaseUIStateMachine — the application's single UI machine: which screen is shown and,
// on top of it, a stack of open popups.
//
// Its states are named after the screen and popup presentation classes of the registration
// tables it is made with (UIClass.h); declared UIState subclasses replace the plain state of
// their name or add one. Each presentation links itself to its state (LinkToState), so entering a
// state shows its presentation and leaving it hides it. Screen changes and popup openings are
// reported through `stateChanging`, popup closings through `stateUpdated`, both with the current
// screen's name and a popup name, "null" for none.
//
//   class UIStateMachine : public BaseUIStateMachine {
//    public:
//     explicit UIStateMachine(StateMachineKey key) : BaseUIStateMachine(key, {frameworkClasses, gameClasses}) {}
//   };
//   auto machine = CreateStateMachine<UIStateMachine>();
//   machine->ChangeScreen<Menu>();
//   machine->ShowPopup<Settings>();
//
// One instance per process, driven by the Update event. Main thread only.

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/statemachines/IPresentation.h"
#include "framework/statemachines/MulticastAction.h"
#include "framework/statemachines/StateMachine.h"
#include "framework/statemachines/UIClass.h"
#include "framework/statemachines/UIState.h"

namespace Orvane {

class BaseUIStateMachine : public StateMachine<UIState> {
 public:
  /// The word for "no popup" in both callbacks.
  static constexpr std::string_view noPopup = "null";

  /// Raised with (screen, popup) when a screen is changed or a popup is opened.
  MulticastAction<std::string, std::string> stateChanging;
  /// Raised with (screen, popup below) when the top popup is closed.
  MulticastAction<std::string, std::string> stateUpdated;

  /// The machine; Exceptions::Exception "There is no ui state machine." before it was made.
  static BaseUIStateMachine& GetInstance();
  /// The machine, or null before it was made.
  static BaseUIStateMachine* FindInstance() { return instance; }

  ~BaseUIStateMachine() override;

  using StateMachine::ChangeState;

  /// Closes all popups, switches to screen TScreen (saving the history), raises
  /// stateChanging(current, "null").
  template <class TScreen>
  void ChangeScreen() {
    ChangeScreen(ShortNameOf<TScreen>());
  }
  /// Closes all popups, switches to screen TScreen, then ShowPopup<TPopup>().
  template <class TScreen, class TPopup>
  void ChangeScreen() {
    CloseAllPopups();
    SwitchToState(std::string_view(ShortNameOf<TScreen>()));
    ShowPopup(ShortNameOf<TPopup>());
  }
  void ChangeScreen(std::string_view screenName);
  /// Opens popup TPopup over the top popup, or over the screen when none is open: raises
  /// stateChanging(current, popup), pushes it, runs its OnEnter with what lies under it.
  /// std::out_of_range when no state has the popup's name.
  template <class TPopup>
  void ShowPopup() {
    ShowPopup(ShortNameOf<TPopup>());
  }
  void ShowPopup(std::string_view popupName);
  /// Closes the top popup: raises stateUpdated(current, popup now on top or "null"), then runs the
  /// closed popup's OnExit with that popup (or none). Nothing when no popup is open.
  void CloseCurrentPopup();
  /// Runs OnExit(none) on every open popup, top first, and empties the stack. Raises nothing.
  void CloseAllPopups();
  /// Closes all popups, then the current state's CloseState() (by default: back, without saving).
  void CloseScreen();
  /// CloseScreen(), then stateChanging(current, "null").
  void BackToPreviousScreen();
  /// The core change, then closes all popups, then stateChanging(current, "null").
  void ChangeState(const std::type_info& type) override;
  /// Shows `presentation` on entering the state named after its class and hides it on leaving;
  /// Exceptions::Exception "Link is impossible. There is no state " + name when there is none.
  void LinkToState(IPresentation& presentation);
  /// Puts `state` under the short name of its class, replacing a state of that name.
  UIState& OverrideState(std::unique_ptr<UIState> state);

  std::vector<std::string> GetScreenNames() const { return screenNames; }
  std::vector<std::string> GetPopupNames() const { return popupNames; }
  /// The open popups, bottom first.
  std::span<UIState* const> GetPopupsStack() const { return popupsStack; }

 protected:
  /// A machine whose states come from `classTables`, in order (framework first, then the game).
  /// The tables must outlive the machine's construction.
  BaseUIStateMachine(StateMachineKey key, std::initializer_list<std::span<const UIClass>> classTables);

  /// PreReset (the core's), then Update -> this machine's Update().
  void Subscribe() override;
  /// The states of the registration tables (replaces the collection of nested classes).
  void CollectStates() override;
  /// The single-instance check: "There is could be just one ui state machine.".
  void OnConstructed() override;

  std::vector<std::string> popupNames;   ///< popup classes' short names, in table order
  std::vector<UIState*> popupsStack;     ///< open popups, top = last
  std::vector<std::string> screenNames;  ///< screen classes' short names, in table order

 private:
  void RaiseStateChanging(std::string_view popup);

  std::vector<std::span<const UIClass>> classTables;
  static inline constinit BaseUIStateMachine* instance = nullptr;
};

}  // namespace Orvane
