/*
 * Checks how a UI state machine builds its states from class tables and in which order it shows
 * screens, stacks popups and reports changes. Presentations, declared states and the machine's two
 * callbacks all append to one journal, so each expected list fixes the order across all three.
 * Tables name the presentation classes; a plain state is made for each concrete one unless a
 * declared state of the same short name takes its place. The fixture links three screens, enters
 * Menu and empties the journal, so its tests start from Menu with no popup open.
 */
#include "framework/statemachines/BaseUIStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"

using Orvane::BaseUIStateMachine;
using Orvane::CreateStateMachine;
using Orvane::IPresentation;
using Orvane::State;
using Orvane::UIClass;
using Orvane::UIState;

namespace {

std::vector<std::string> journal;
using Strings = std::vector<std::string>;

// Gives "none" for null, which is how the journal shows a transition without a neighbouring state.
std::string NameOf(const State* state) { return state == nullptr ? std::string("none") : state->GetName(); }

// Test presentations: they record being shown and hidden.
class Presentation : public IPresentation {
 public:
  // typeid on *this yields the most derived class, so this one method logs "show Menu" or "show
  // Game" as the object requires.
  void Show() override { journal.push_back("show " + Orvane::ShortClassName(typeid(*this))); }
  void Hide() override { journal.push_back("hide " + Orvane::ShortClassName(typeid(*this))); }
};
// The pure method keeps this class abstract. It is listed as a screen in the tables all the same,
// to show that the machine makes no state for it.
class AbstractScreen : public Presentation {
 public:
  virtual void Pure() = 0;
};
class Menu : public Presentation {};
class Game : public Presentation {};
class Finish : public Presentation {};
class P1 : public Presentation {};
class P2 : public Presentation {};
class Unlisted : public Presentation {};

// Declared UI states: they record their transitions with the states around them.
class RecordingState : public UIState {
 public:
  void OnEnter(State* previousState) override {
    // Logged before the base method runs, so the line marks the start of the transition. The base
    // call keeps the normal behaviour of a UI state.
    journal.push_back("enter " + GetName() + " from " + NameOf(previousState));
    UIState::OnEnter(previousState);
  }
  void OnExit(State* nextState) override {
    journal.push_back("exit " + GetName() + " to " + NameOf(nextState));
    UIState::OnExit(nextState);
  }
};
namespace declared {
class P1 : public RecordingState {
 public:
  // GetStateMachine() is still null while the constructor runs, hence the " unnamed" ending; a
  // state must not rely on its machine here.
  P1() { journal.push_back(std::string("construct P1") + (GetStateMachine() == nullptr ? " unnamed" : "")); }
};
class P2 : public RecordingState {};
class Finish : public RecordingState {
 public:
  // Does not call the base method, so closing the screen is logged and Finish stays current.
  void CloseState() override { journal.push_back("close Finish"); }
};
// No presentation has this name, so it becomes an additional state, found among the state names
// but not among the screens or popups.
class Loading : public UIState {};
}  // namespace declared

constexpr UIClass frameworkClasses[] = {
    UIClass::Screen<AbstractScreen>(),
    UIClass::Screen<Menu>(),
    UIClass::Popup<P1>(),
};
// The position of a State row does not matter: Finish's comes before its screen and P2's after its
// popup, and both replace the plain state.
constexpr UIClass gameClasses[] = {
    UIClass::State<declared::Finish>(), UIClass::Screen<Game>(),         UIClass::Screen<Finish>(),
    UIClass::Popup<P2>(),               UIClass::State<declared::P1>(),  UIClass::State<declared::P2>(),
    UIClass::State<declared::Loading>(),
};

class UIMachine : public BaseUIStateMachine {
 public:
  explicit UIMachine(Orvane::StateMachineKey key) : BaseUIStateMachine(key, {frameworkClasses, gameClasses}) {}
};

class BaseUIStateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    machine = CreateStateMachine<UIMachine>();
    // Linked before Init, so that entering Menu already has something to show. P1 and P2 stay
    // unlinked, which is why popups log no "show" or "hide".
    for (IPresentation* p : std::initializer_list<IPresentation*>{&menu, &game, &finish}) machine->LinkToState(*p);
    using Callback = Orvane::MulticastAction<std::string, std::string>::Callback;
    // The machine passes the text "null" as the popup name when none is open, unlike the "none"
    // that NameOf writes.
    machine->stateChanging += Callback::FromClosure(
        [](const std::string& screen, const std::string& popup) { journal.push_back("changing " + screen + " " + popup); });
    machine->stateUpdated += Callback::FromClosure(
        [](const std::string& screen, const std::string& popup) { journal.push_back("updated " + screen + " " + popup); });
    machine->Init<Menu>();
    journal.clear();
  }
  std::unique_ptr<UIMachine> machine;
  Menu menu;
  Game game;
  Finish finish;
};

}  // namespace

TEST(BaseUIStateMachineCollection, StatesComeFromTheTablesAndDeclaredStatesReplaceOrAdd) {
  journal.clear();
  auto machine = CreateStateMachine<UIMachine>();
  // Screens and popups keep table order, the framework's rows before the game's, while the full
  // list of state names is alphabetical.
  EXPECT_EQ(machine->GetScreenNames(), (Strings{"Menu", "Game", "Finish"}));
  EXPECT_EQ(machine->GetPopupNames(), (Strings{"P1", "P2"}));
  EXPECT_EQ(machine->GetStateNames(), (Strings{"Finish", "Game", "Loading", "Menu", "P1", "P2"}));
  EXPECT_NE(machine->GetState<declared::Finish>("Finish"), nullptr);  // replaced the screen's plain state
  EXPECT_EQ(typeid(machine->GetState("Menu")), typeid(UIState));
  EXPECT_EQ(machine->GetState("Loading").GetStateMachine(), machine.get());
  EXPECT_EQ(journal, (Strings{"construct P1 unnamed"}));  // declared states are set up before being named
}

TEST(BaseUIStateMachineCollection, TheSingleInstanceAndItsMessages) {
  try {
    BaseUIStateMachine::GetInstance();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no ui state machine.");
  }
  auto machine = CreateStateMachine<UIMachine>();
  // Counted while the first machine is alive, so equality after the failed creation means the
  // second left no subscription behind.
  const std::size_t updates = Orvane::Events::Update.GetSubscribers().size();
  try {
    CreateStateMachine<UIMachine>();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is could be just one ui state machine.");
  }
  EXPECT_EQ(Orvane::Events::Update.GetSubscribers().size(), updates);
  EXPECT_EQ(&BaseUIStateMachine::GetInstance(), machine.get());
}

namespace {
// The same class as screen and popup gives the name "Menu" twice, and a name can belong to one
// state only.
constexpr UIClass duplicated[] = {UIClass::Screen<Menu>(), UIClass::Popup<Menu>()};
class DuplicateMachine : public BaseUIStateMachine {
 public:
  explicit DuplicateMachine(Orvane::StateMachineKey key) : BaseUIStateMachine(key, {duplicated}) {}
};
}  // namespace

TEST(BaseUIStateMachineCollection, TwoClassesOfOneNameAreADuplicateKeyFailure) {
  EXPECT_THROW(CreateStateMachine<DuplicateMachine>(), std::invalid_argument);
}

TEST_F(BaseUIStateMachineTest, EnteringALinkedStateShowsItsPresentationAndLeavingHidesIt) {
  machine->ChangeScreen<Game>();
  // The callback comes last, after the old screen is hidden and the new one shown, so a listener
  // sees the finished switch.
  EXPECT_EQ(journal, (Strings{"hide Menu", "show Game", "changing Game null"}));
  EXPECT_EQ(machine->GetState("Game").screen, &game);
}

TEST_F(BaseUIStateMachineTest, LinkingAPresentationWithoutAStateFails) {
  Unlisted unlisted;
  try {
    machine->LinkToState(unlisted);
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Link is impossible. There is no state Unlisted");
  }
}

TEST_F(BaseUIStateMachineTest, ShowPopupStacksPopupsOverTheScreen) {
  machine->ShowPopup<P1>();
  machine->ShowPopup<P2>();
  // For a popup the callback comes before the entry. P1 is entered from the screen, P2 from the
  // popup beneath it.
  EXPECT_EQ(journal, (Strings{"changing Menu P1", "enter P1 from Menu", "changing Menu P2", "enter P2 from P1"}));
  ASSERT_EQ(machine->GetPopupsStack().size(), 2u);
  EXPECT_EQ(machine->GetPopupsStack().back()->GetName(), "P2");
  EXPECT_EQ(machine->GetCurrentStateName(), "Menu");  // popups do not change the current state
  // The name is missing from both tables, so the lookup throws instead of opening anything.
  EXPECT_THROW(machine->ShowPopup<Unlisted>(), std::out_of_range);
}

TEST_F(BaseUIStateMachineTest, ClosingPopupsOneByOneReportsThePopupBelow) {
  machine->ShowPopup<P1>();
  machine->ShowPopup<P2>();
  journal.clear();
  machine->CloseCurrentPopup();
  machine->CloseCurrentPopup();
  machine->CloseCurrentPopup();  // none open: nothing
  // The "updated" report precedes the exit and already names what remains: P1 after P2 closes,
  // then "null" after P1.
  EXPECT_EQ(journal, (Strings{"updated Menu P1", "exit P2 to P1", "updated Menu null", "exit P1 to none"}));
}

TEST_F(BaseUIStateMachineTest, CloseAllPopupsExitsTopDownWithoutCallbacks) {
  machine->ShowPopup<P1>();
  machine->ShowPopup<P2>();
  journal.clear();
  machine->CloseAllPopups();
  // Every popup exits towards no state, even P2 with P1 still beneath it, because the whole stack
  // is going.
  EXPECT_EQ(journal, (Strings{"exit P2 to none", "exit P1 to none"}));
  EXPECT_TRUE(machine->GetPopupsStack().empty());
}

TEST_F(BaseUIStateMachineTest, ChangeScreenToTheCurrentScreenOnlyClosesPopupsAndReports) {
  machine->ShowPopup<P1>();
  journal.clear();
  const std::size_t history = machine->GetStatesHistory().size();
  machine->ChangeScreen<Menu>();
  // Menu is neither hidden nor shown again, yet the call still adds an entry to the history.
  EXPECT_EQ(journal, (Strings{"exit P1 to none", "changing Menu null"}));
  EXPECT_EQ(machine->GetStatesHistory().size(), history + 1);
}

TEST_F(BaseUIStateMachineTest, ChangeScreenWithAPopupReportsOnlyThePopup) {
  machine->ShowPopup<P2>();
  journal.clear();
  machine->ChangeScreen<Game, P1>();
  // Old popups go first, then the screens switch, then the new popup opens. There is one report,
  // "Game P1", and no intermediate "Game null".
  EXPECT_EQ(journal, (Strings{"exit P2 to none", "hide Menu", "show Game", "changing Game P1", "enter P1 from Game"}));
}

TEST_F(BaseUIStateMachineTest, ChangeStateClosesThePopupsAfterTheSwitch) {
  machine->ShowPopup<P1>();
  journal.clear();
  machine->ChangeState<Game>();
  // Here the popup exits after the screens have switched; ChangeScreen closes popups before
  // switching.
  EXPECT_EQ(journal, (Strings{"hide Menu", "show Game", "exit P1 to none", "changing Game null"}));
  // A state asking its machine to go to another reaches the same override.
  journal.clear();
  machine->GetState("Game").GoTo<Menu>();
  EXPECT_EQ(journal, (Strings{"hide Game", "show Menu", "changing Menu null"}));
}

TEST_F(BaseUIStateMachineTest, BackToPreviousScreenGoesBackAndReportsTheScreenReached) {
  machine->ChangeScreen<Game>();
  machine->ShowPopup<P1>();
  journal.clear();
  machine->BackToPreviousScreen();
  // As with ChangeScreen, the popup exits before the screens switch, and the report names Menu,
  // the screen returned to.
  EXPECT_EQ(journal, (Strings{"exit P1 to none", "hide Game", "show Menu", "changing Menu null"}));
}

TEST_F(BaseUIStateMachineTest, CloseScreenUsesTheDeclaredStatesCloseState) {
  machine->ChangeScreen<Finish>();
  journal.clear();
  machine->CloseScreen();
  EXPECT_EQ(journal, (Strings{"close Finish"}));
  EXPECT_EQ(machine->GetCurrentStateName(), "Finish");
  // With no current screen (after a reset) there is nothing to close.
  Orvane::Events::PreReset.Call();
  // No check follows: the test passes if the call returns without throwing.
  machine->CloseScreen();
}

TEST_F(BaseUIStateMachineTest, OverrideStateReplacesAStateOfTheSameName) {
  auto replacement = std::make_unique<declared::P2>();
  // The address is kept because the move empties the pointer; comparing it shows that this very
  // object was installed.
  declared::P2* raw = replacement.get();
  machine->OverrideState(std::move(replacement));
  EXPECT_EQ(&machine->GetState("P2"), raw);
}
