// The game's global and UI machines: the phases, the reset inside the Finish exit, the screens
// that follow the phases, the Finish UI state, and the order they must be made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Exceptions.h"
#include "tests/game/flow/FlowFixture.h"

namespace flowtest {
namespace {

using StateMachinesTest = FlowFixture;

TEST_F(StateMachinesTest, TheGlobalMachineHasTheFourPhasesAndNoStateBeforeTheFirstReset) {
  MakeMachines();
  // The names are compared as an ordered list, so a new or renamed phase fails here as surely as a
  // missing one.
  EXPECT_EQ(Global().GetStateNames(), (std::vector<std::string>{"Finish", "Game", "Menu", "Tutorial"}));
  EXPECT_EQ(GlobalStateName(), "none");
  Orvane::Events::RequestReset();
  EXPECT_EQ(GlobalStateName(), "Menu");
  // This is an assertion that stops the test, because the next line indexes element 0. Having no
  // state is not recorded as an entry: one reset leaves exactly one entry, Menu.
  ASSERT_EQ(Global().GetStatesHistory().size(), 1u);
  EXPECT_EQ(Global().GetStatesHistory()[0]->GetName(), "Menu");
}

TEST_F(StateMachinesTest, EveryPostResetEntersMenuWithoutLeavingAnything) {
  MakeMachines();
  WatchGlobalState<GlobalStateMachine::Menu>();
  WatchGlobalState<GlobalStateMachine::Game>();
  Orvane::Events::RequestReset();
  Global().ChangeState<GlobalStateMachine::Game>();
  // Drops the entries of the first reset and of the switch to Game, so the comparison below sees
  // the second reset alone.
  journal.clear();
  Orvane::Events::RequestReset();  // a reset from Game forgets Game: no exit runs
  // The filter names "exit Game" although it is not expected: without it in the list, an exit that
  // did run would go unnoticed. The result keeps the journal's order, not the filter's, which is
  // why "enter Menu" comes last.
  EXPECT_EQ(Only({"exit Game", "enter Menu", "PreReset", "PostReset"}),
            (std::vector<std::string>{"PreReset", "PostReset", "enter Menu"}));
  EXPECT_EQ(GlobalStateName(), "Menu");
}

TEST_F(StateMachinesTest, LeavingFinishRunsTheWholeResetInsideItsExitAndEntersMenuTwice) {
  MakeMachines();
  WatchGlobalState<GlobalStateMachine::Menu>();
  WatchGlobalState<GlobalStateMachine::Finish>();
  Orvane::Events::RequestReset();
  Global().ChangeState<GlobalStateMachine::Game>();
  Global().ChangeState<GlobalStateMachine::Finish>();
  journal.clear();
  // One call produces the whole sequence. Leaving Finish runs the reset, whose end enters Menu for
  // the first time; then control returns to this switch, which enters Menu again. Whatever listens
  // to Menu's enter must therefore tolerate two calls in a row here.
  Global().ChangeState<GlobalStateMachine::Menu>();
  EXPECT_EQ(Only({"exit Finish", "PreReset", "Reset", "PostReset", "enter Menu"}),
            (std::vector<std::string>{"exit Finish", "PreReset", "Reset", "PostReset", "enter Menu", "enter Menu"}));
  EXPECT_EQ(GlobalStateName(), "Menu");
  // The reset's Init left Menu in the history; the switch then completed as asked.
  ASSERT_FALSE(Global().GetStatesHistory().empty());
  EXPECT_EQ(Global().GetStatesHistory().back()->GetName(), "Menu");
}

TEST_F(StateMachinesTest, TheUIMachineHoldsTheGameScreensAndItsOwnFinishState) {
  MakeMachines();
  // Finish appears once in the list: the machine's own Finish state takes the place of the
  // screen's state and is not added beside it.
  EXPECT_EQ(UI().GetScreenNames(),
            (std::vector<std::string>{"Screen", "Preloader", "Menu", "Game", "Finish", "Fade"}));
  EXPECT_EQ(UI().GetPopupNames(), (std::vector<std::string>{"Popup", "PausePopup", "SettingsPopup"}));
  EXPECT_NE(UI().GetState<UIStateMachine::Finish>(), nullptr);  // replaces the screen's plain state
}

TEST_F(StateMachinesTest, EachPhaseShowsItsScreenAndTheUIMachineReactsFirst) {
  MakeMachines();
  std::vector<std::string> screenChanges;
  // With no popup open the second argument is the text "null", so a plain change to Menu is
  // recorded as "Menu/null".
  UI().stateChanging += Orvane::MulticastAction<std::string, std::string>::Callback::FromClosure(
      [&](const std::string& screen, const std::string& popup) { screenChanges.push_back(screen + "/" + popup); });
  // Subscribed after the UI machine: sees the UI already on the phase's screen.
  std::vector<std::string> seen;
  // The phases are looked up by runtime type so that one loop can hook all three. The handlers
  // hold a reference to seen, which is declared before them and filled as each phase is entered.
  for (const std::type_info* phase :
       {&typeid(GlobalStateMachine::Menu), &typeid(GlobalStateMachine::Game), &typeid(GlobalStateMachine::Finish)}) {
    Global().GetState(*phase).enter +=
        Orvane::MulticastAction<>::Callback::FromClosure([&] { seen.push_back(UIStateName()); });
  }
  Orvane::Events::RequestReset();
  Global().ChangeState<GlobalStateMachine::Game>();
  Global().ChangeState<GlobalStateMachine::Finish>();
  // If the UI machine reacted after these handlers, each entry would lag one phase behind:
  // entering Game would still record "Menu".
  EXPECT_EQ(seen, (std::vector<std::string>{"Menu", "Game", "Finish"}));
  // Three phase changes give exactly three reports, so no phase makes the UI pass through another
  // screen on its way.
  EXPECT_EQ(screenChanges, (std::vector<std::string>{"Menu/null", "Game/null", "Finish/null"}));
  // Finish -> Menu: Menu is entered twice; the second ChangeScreen only reports again.
  screenChanges.clear();
  Global().ChangeState<GlobalStateMachine::Menu>();
  EXPECT_EQ(screenChanges, (std::vector<std::string>{"Menu/null", "Menu/null"}));
  EXPECT_EQ(UIStateName(), "Menu");
}

TEST_F(StateMachinesTest, ClosingTheFinishScreenReturnsTheGameToMenu) {
  MakeMachines();
  Orvane::Events::RequestReset();
  Global().ChangeState<GlobalStateMachine::Game>();
  Global().ChangeState<GlobalStateMachine::Finish>();
  journal.clear();
  // Only the UI machine is told to close. The global machine has to follow by leaving Finish, and
  // that exit runs the reset. The single PreReset and PostReset pair below shows that the round
  // trip between the two machines does not reset twice.
  UI().CloseScreen();
  EXPECT_EQ(GlobalStateName(), "Menu");
  EXPECT_EQ(UIStateName(), "Menu");
  EXPECT_EQ(Only({"PreReset", "PostReset"}), (std::vector<std::string>{"PreReset", "PostReset"}));
}

TEST_F(StateMachinesTest, TheUIMachineNeedsTheGlobalOneFirst) {
  // A try block is used instead of EXPECT_THROW because the message is checked too. FAIL returns
  // from the test, so nothing below runs if the call wrongly succeeds.
  try {
    UIStateMachine::RuntimeInitializeOnLoadMethod();
    FAIL() << "made a UI machine without a global one";
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no global state machine.");
  }
  MakeMachines();  // the failed attempt left nothing behind
  // Had the failed call registered a machine, MakeMachines would have thrown on making a second
  // one, as the next test shows. The address check then confirms that the registered machine is
  // the one in use.
  EXPECT_EQ(&UI(), Orvane::BaseUIStateMachine::FindInstance());
}

TEST_F(StateMachinesTest, EachMachineIsMadeOnce) {
  MakeMachines();
  for (void (*make)() : {&GlobalStateMachine::RuntimeInitializeOnLoadMethod, &UIStateMachine::RuntimeInitializeOnLoadMethod}) {
    EXPECT_THROW(make(), Orvane::Exceptions::Exception);
  }
  // After the refused second attempts the registered machines must still be there and still be the
  // game's own types, not just the framework's base classes.
  EXPECT_NE(dynamic_cast<GlobalStateMachine*>(&Global()), nullptr);
  EXPECT_NE(dynamic_cast<UIStateMachine*>(&UI()), nullptr);
}

}  // namespace
}  // namespace flowtest
