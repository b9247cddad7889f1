/*
 * Checks the life cycle of a state machine: how it collects state classes, enters, switches and
 * goes back, what it keeps in its history and how it fails. TestState writes a journal line on
 * each transition, with the state that is current at that moment, so the tests can tell what ran
 * before the change from what ran after it. Machine derives from BaseMachine to show how the
 * states of two class levels combine. The fixture makes a new Machine for each test, and tests
 * that need a current state call Init before they switch.
 */
#include "framework/statemachines/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"

using Orvane::CreateStateMachine;
using Orvane::State;
using Orvane::StateMachine;
using Orvane::StateMachineKey;
using Orvane::SwitchType;

namespace {

std::vector<std::string> journal;

// Gives "none" for a null state, so that a transition without a previous state can be written out
// too.
std::string NameOf(const State* state) { return state == nullptr ? std::string("none") : state->GetName(); }

// Records its transitions, with the state the machine has current while they run.
class TestState : public State {
 public:
  void OnEnter(State* previousState) override {
    journal.push_back("enter " + GetName() + " from " + NameOf(previousState) + " (current " +
                      NameOf(Current()) + ")");
    State::OnEnter(previousState);
  }
  void OnExit(State* nextState) override {
    journal.push_back("exit " + GetName() + " to " + NameOf(nextState) + " (current " + NameOf(Current()) + ")");
    State::OnExit(nextState);
  }

 private:
  const State* Current() const;
};

class BaseMachine : public StateMachine<TestState> {
 public:
  class B : public TestState {
   public:
    B() { journal.push_back("construct BaseMachine::B"); }
  };
  class C : public TestState {
   public:
    C() { journal.push_back("construct C"); }
  };
  ORVANE_STATE_CLASSES(BaseMachine, StateMachine<TestState>, B, C)

  explicit BaseMachine(StateMachineKey key) : StateMachine(key) {}
  using StateMachine::RegisterState;
};

class Machine : public BaseMachine {
 public:
  class A : public TestState {
   public:
    // The set-up already sees the name, the machine and the registration.
    A() {
      if (GetStateMachine() == nullptr) return;  // made by hand, outside a machine
      // Finding its own address under its own name shows that the machine registers a state before
      // the constructor body runs.
      journal.push_back("construct A named " + GetName() + " with machine" +
                        (&GetStateMachine()->GetState(GetName()) == this ? " registered" : ""));
    }
  };
  // Has the same short name as BaseMachine::B. Machine's own table comes first, so this class
  // takes the name, and the base's B is created but not kept.
  class B : public TestState {
   public:
    B() { journal.push_back("construct Machine::B"); }
  };
  // Abstract, so it cannot be created; listing it in the table must not fail but simply add no
  // state.
  class Skipped : public TestState {
   public:
    virtual void Pure() = 0;
  };
  class NotAState {};
  ORVANE_STATE_CLASSES(Machine, BaseMachine, A, Skipped, B)

  explicit Machine(StateMachineKey key) : BaseMachine(key) {}
  using StateMachine::statesHistory;
};

// Defined only here because the cast needs the complete Machine. The cast holds only for states
// inside a Machine or a class derived from it, so a TestState in another kind of machine must not
// be entered or exited.
const State* TestState::Current() const {
  return static_cast<const Machine*>(GetStateMachine())->GetCurrentState();
}

std::vector<std::string> HistoryNames(const Machine& machine) {
  std::vector<std::string> names;
  for (const TestState* state : machine.GetStatesHistory()) names.push_back(NameOf(state));
  return names;
}

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    machine = CreateStateMachine<Machine>();
    // Drops the construction lines, so that a test sees only what it causes itself.
    journal.clear();
  }
  std::unique_ptr<Machine> machine;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(StateMachineTest, CollectsOwnStatesFirstThenTheBaseClassesAndTheFirstOfANameWins) {
  journal.clear();
  auto fresh = CreateStateMachine<Machine>();
  EXPECT_EQ(journal, (Strings{"construct A named A with machine registered", "construct Machine::B",
                              "construct BaseMachine::B", "construct C"}));
  EXPECT_EQ(fresh->GetStateNames(), (Strings{"A", "B", "C"}));
  EXPECT_NE(fresh->GetState<Machine::B>("B"), nullptr);  // the machine's own B
  // The name exists but belongs to a state of another type, which gives null rather than a
  // failure.
  EXPECT_EQ(fresh->GetState<BaseMachine::B>("B"), nullptr);
  EXPECT_FALSE(fresh->ContainsState("Skipped"));  // abstract
  EXPECT_EQ(fresh->GetCurrentState(), nullptr);
}

TEST_F(StateMachineTest, InitEntersWithoutExitAndResetsTheHistoryToTheInitialState) {
  machine->Init<Machine::A>();
  machine->Init<Machine::B>();  // A is not exited
  EXPECT_EQ(journal, (Strings{"enter A from none (current A)", "enter B from none (current B)"}));
  // The second Init replaced the history [A] with [B] instead of adding to it.
  EXPECT_EQ(HistoryNames(*machine), (Strings{"B"}));
  EXPECT_EQ(machine->GetCurrentStateName(), "B");
}

TEST_F(StateMachineTest, SwitchExitsTheOldStateBeforeAndEntersTheNewOneAfterTheChange) {
  machine->Init<Machine::A>();
  journal.clear();
  machine->SwitchToState("B");
  EXPECT_EQ(journal, (Strings{"exit A to B (current A)", "enter B from A (current B)"}));
  // Init left [A], and the switch saved the current A again before changing to B, so B itself is
  // not in the history yet.
  EXPECT_EQ(HistoryNames(*machine), (Strings{"A", "A"}));
  EXPECT_TRUE(machine->IsState<Machine::B>());
}

TEST_F(StateMachineTest, ChangeStateByTypeAndByStateSwitchesToTheShortClassName) {
  machine->Init<Machine::A>();
  machine->ChangeState<BaseMachine::C>();
  EXPECT_EQ(machine->GetCurrentStateName(), "C");
  machine->ChangeState(machine->GetState("A"));
  EXPECT_EQ(machine->GetCurrentStateName(), "A");
  machine->GetState("A").GoTo<Machine::B>();
  EXPECT_EQ(machine->GetCurrentStateName(), "B");
}

TEST_F(StateMachineTest, SwitchToTheCurrentStateRunsNothingButStillSavesTheHistory) {
  machine->Init<Machine::A>();
  journal.clear();
  machine->SwitchToState("A");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(HistoryNames(*machine), (Strings{"A", "A"}));
}

TEST_F(StateMachineTest, HistoryKeepsTheLastThreeSavedStates) {
  machine->Init<Machine::A>();  // [A]
  const char* const path[] = {"B", "C", "A", "B", "C"};
  // After Init's [A] the history becomes [A, A], [A, A, B], [A, B, C], [B, C, A] and [C, A, B]:
  // from the third switch on, each save pushes out the oldest entry.
  for (const char* name : path) machine->SwitchToState(name);
  // Saved before each switch: A, B, C, A, B (after Init's A): the last three remain.
  EXPECT_EQ(HistoryNames(*machine), (Strings{"C", "A", "B"}));
  // The current C pushes out the oldest entry, so the size stays at three.
  machine->SaveCurrentStateToHistory();
  EXPECT_EQ(machine->GetStatesHistory().size(), 3u);
}

TEST_F(StateMachineTest, SwitchTypeChoosesTheTransitionCallbacks) {
  struct Case {
    SwitchType type;
    Strings expected;
  };
  const Case cases[] = {
      {SwitchType::NoEvents, {}},
      {SwitchType::FirePrevExitEvent, {"exit A to B (current A)"}},
      {SwitchType::FireNextEnterEvent, {"enter B from A (current B)"}},
      {SwitchType::Regular, {"exit A to B (current A)", "enter B from A (current B)"}},
  };
  for (const Case& c : cases) {
    // Makes A current again and sets the history back to [A], so the cases do not depend on each
    // other.
    machine->Init<Machine::A>();
    journal.clear();
    machine->SwitchToState("B", c.type, false);
    EXPECT_EQ(journal, c.expected) << static_cast<unsigned>(c.type);
    EXPECT_EQ(machine->GetCurrentStateName(), "B");
    EXPECT_EQ(HistoryNames(*machine), (Strings{"A"}));  // not saved
  }
}

TEST_F(StateMachineTest, UnknownStatesFailWithTheMachineMessages) {
  try {
    machine->Init(typeid(Machine::NotAState));
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Machine [Machine] does not have state [NotAState]");
  }
  try {
    // No state is current yet, which the message shows as [null].
    machine->SwitchToState("Nowhere");
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Machine [Machine] does not have state [Nowhere]\nTransition called from [null]");
  }
  // Init resets the history too, so nothing that the failed switch may have saved remains.
  machine->Init<Machine::A>();
  journal.clear();
  try {
    machine->SwitchToState("Nowhere");
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Machine [Machine] does not have state [Nowhere]\nTransition called from [A]");
  }
  // The failed switch kept what it had saved first, and nothing else changed.
  EXPECT_EQ(HistoryNames(*machine), (Strings{"A", "A"}));
  EXPECT_EQ(machine->GetCurrentStateName(), "A");
  EXPECT_TRUE(journal.empty());
  // A plain lookup reports an unknown name with std::out_of_range, while Init and SwitchToState
  // raise Orvane's own exception.
  EXPECT_THROW(machine->GetState("Nowhere"), std::out_of_range);
  EXPECT_THROW(machine->GetState<Machine::A>("Nowhere"), std::out_of_range);
}

TEST_F(StateMachineTest, PreResetForgetsTheCurrentStateWithoutExitingIt) {
  machine->Init<Machine::A>();
  int updates = 0;
  machine->GetState("A").update += Orvane::Event<>::Subscriber::FromClosure([&] { ++updates; });
  machine->Update();
  journal.clear();
  // The reset clears only the current state: its name and the history stay as they were, and
  // OnExit is not called.
  Orvane::Events::PreReset.Call();
  EXPECT_EQ(machine->GetCurrentState(), nullptr);
  EXPECT_EQ(machine->GetCurrentStateName(), "A");
  EXPECT_EQ(HistoryNames(*machine), (Strings{"A"}));
  EXPECT_TRUE(journal.empty());
  machine->Update();
  // The one update came before the reset; without a current state, Update reaches no subscriber.
  EXPECT_EQ(updates, 1);
}

TEST_F(StateMachineTest, BackToPreviousStateSwitchesToTheLastHistoryEntryWithoutSaving) {
  machine->Init<Machine::A>();
  machine->SwitchToState("B");
  journal.clear();
  // The history is [A, A] here. Going back takes the last entry off and does not save B, which
  // leaves [A].
  machine->GetState("B").machine->BackToPreviousState();
  EXPECT_EQ(journal, (Strings{"exit B to A (current B)", "enter A from B (current A)"}));
  EXPECT_EQ(HistoryNames(*machine), (Strings{"A"}));
  machine->ChangeToPreviousState();  // back to A itself: nothing runs
  // The second step back used up the last entry although the state did not change.
  EXPECT_TRUE(machine->GetStatesHistory().empty());
  try {
    machine->ChangeToPreviousState();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no state machines previous states");
  }
}

TEST_F(StateMachineTest, AHistoryEntrySavedWithoutACurrentStateCannotBeGoneBackTo) {
  machine->SaveCurrentStateToHistory();  // no current state yet
  EXPECT_THROW(machine->ChangeToPreviousState(), Orvane::Exceptions::Exception);
  // The failed step has taken the unusable entry off all the same.
  EXPECT_TRUE(machine->GetStatesHistory().empty());
}

TEST_F(StateMachineTest, IsStateTestsDerivationOrExactClasses) {
  EXPECT_FALSE(machine->IsState<TestState>());
  EXPECT_FALSE(machine->IsState({typeid(Machine::A)}));
  machine->Init<Machine::A>();
  EXPECT_TRUE(machine->IsState<TestState>());
  EXPECT_TRUE(machine->IsState<Machine::A>());
  EXPECT_FALSE(machine->IsState<Machine::B>());
  // A list of types asks for the exact class of the current state: A matches here, but its base
  // TestState does not in the next check.
  EXPECT_TRUE(machine->IsState({typeid(Machine::B), typeid(Machine::A)}));
  EXPECT_FALSE(machine->IsState({typeid(TestState)}));
  EXPECT_TRUE(machine->ContainsState<BaseMachine::C>());
  EXPECT_TRUE(machine->ContainsState(typeid(Machine::A)));
}

TEST_F(StateMachineTest, RegisteringANameTwiceIsADuplicateKeyFailure) {
  // A state made this way has no machine during its construction, so A's constructor returns
  // early. Collected classes with a name already taken are ignored, but a second explicit
  // registration throws.
  machine->RegisterState("D", std::make_unique<Machine::A>());
  EXPECT_TRUE(machine->ContainsState("D"));
  EXPECT_THROW(machine->RegisterState("D", std::make_unique<Machine::A>()), std::invalid_argument);
}

TEST_F(StateMachineTest, ADestroyedMachineNoLongerListensToPreReset) {
  const std::size_t withMachine = Orvane::Events::PreReset.GetSubscribers().size();
  machine.reset();
  EXPECT_EQ(Orvane::Events::PreReset.GetSubscribers().size(), withMachine - 1);
  // If the destroyed machine were still subscribed, this call would reach freed memory.
  Orvane::Events::PreReset.Call();
}

namespace {

// Takes a type parameter only so that Generic<int> puts a generic class into a machine's table.
template <class X>
class Generic : public TestState {};

class GenericMachine : public StateMachine<TestState> {
 public:
  class Fine : public TestState {};
  ORVANE_STATE_CLASSES(GenericMachine, StateMachine<TestState>, Fine, Generic<int>)
  explicit GenericMachine(StateMachineKey key) : StateMachine(key) {}
};

class Failing : public TestState {
 public:
  Failing() { throw std::runtime_error("set-up failed"); }
};

class FailingMachine : public StateMachine<TestState> {
 public:
  ORVANE_STATE_CLASSES(FailingMachine, StateMachine<TestState>, Failing)
  explicit FailingMachine(StateMachineKey key) : StateMachine(key) {}
};

}  // namespace

TEST(StateMachineConstruction, AGenericStateClassIsNotSupported) {
  try {
    CreateStateMachine<GenericMachine>();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Hosted State Machine is currently doesn't support creating state machine and provide host for "
                 "classes which is generic typed.");
  }
}

TEST(StateMachineConstruction, AFailingStateSetUpFailsTheMachineAndLeavesNoSubscription) {
  const std::size_t before = Orvane::Events::PreReset.GetSubscribers().size();
  // The exception keeps its own type on the way out. The machine that was never finished must not
  // stay among the subscribers, or a later PreReset call would reach it.
  EXPECT_THROW(CreateStateMachine<FailingMachine>(), std::runtime_error);
  EXPECT_EQ(Orvane::Events::PreReset.GetSubscribers().size(), before);
}
