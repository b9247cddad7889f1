/*
 * Checks that at most one global state machine exists, that the Update event reaches its current
 * state, and that states log their transitions. PhaseMachine supplies two states, and its Menu
 * notes how many subscribers PreReset and Update have while it is being constructed. Comparing
 * those notes with counts taken before and after a failed second creation shows the order of
 * construction and clean-up. The machine registers itself globally, so each test must let its own
 * go before the next creates one.
 */
#include "framework/statemachines/BaseGlobalStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"

using Orvane::BaseGlobalStateMachine;
using Orvane::CreateStateMachine;
using Orvane::Events;
using Orvane::GlobalState;

namespace {

struct Counts {
  std::size_t preReset;
  std::size_t update;
};
// Grows by one entry for each machine created, including one whose creation fails, so a test
// clears it before counting.
std::vector<Counts> seenBySetUp;  // what each Menu's set-up saw of the events' subscribers

class PhaseMachine : public BaseGlobalStateMachine {
 public:
  class Menu : public GlobalState {
   public:
    Menu() { seenBySetUp.push_back({Events::PreReset.GetSubscribers().size(), Events::Update.GetSubscribers().size()}); }
  };
  class Game : public GlobalState {};
  ORVANE_STATE_CLASSES(PhaseMachine, BaseGlobalStateMachine, Menu, Game)

  explicit PhaseMachine(Orvane::StateMachineKey key) : BaseGlobalStateMachine(key) {}
};

}  // namespace

// Covers the whole life of the registration: GetInstance() throws without a machine, while
// FindInstance() returns null once the owning pointer is reset.
TEST(BaseGlobalStateMachine, GetInstanceFailsBeforeTheMachineIsMade) {
  try {
    BaseGlobalStateMachine::GetInstance();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no global state machine.");
  }
  auto machine = CreateStateMachine<PhaseMachine>();
  EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), machine.get());
  machine.reset();
  EXPECT_EQ(BaseGlobalStateMachine::FindInstance(), nullptr);
}

TEST(BaseGlobalStateMachine, ASecondMachineFailsAfterItsCoreConstructionSubscribed) {
  seenBySetUp.clear();
  // Other code may already be subscribed, so the checks compare with these counts and not with
  // zero. From 0, the second Menu would see 2, and 1 would remain after the failure.
  const Counts initial{Events::PreReset.GetSubscribers().size(), Events::Update.GetSubscribers().size()};
  auto first = CreateStateMachine<PhaseMachine>();
  try {
    CreateStateMachine<PhaseMachine>();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is could be just one global state machine.");
  }
  // An assertion that ends the test, because the checks below index the second entry.
  ASSERT_EQ(seenBySetUp.size(), 2u);
  // The second machine had subscribed to PreReset and Update and made its states before failing.
  EXPECT_EQ(seenBySetUp[1].preReset, initial.preReset + 2);
  EXPECT_EQ(seenBySetUp[1].update, initial.update + 2);
  // Destroyed by its failure, it took its subscriptions with it; the first machine stays.
  EXPECT_EQ(Events::PreReset.GetSubscribers().size(), initial.preReset + 1);
  EXPECT_EQ(Events::Update.GetSubscribers().size(), initial.update + 1);
  EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), first.get());
}

TEST(BaseGlobalStateMachine, TheUpdateEventDrivesTheCurrentState) {
  auto machine = CreateStateMachine<PhaseMachine>();
  // The abstract bases are not states.
  EXPECT_EQ(machine->GetStateNames(), (std::vector<std::string>{"Game", "Menu"}));
  int menuUpdates = 0;
  // Subscribed before Init, so an update wrongly delivered without a current state would be
  // counted. Of the four updates, the two between Init and the change to Game count.
  machine->GetState("Menu").update += Orvane::Event<>::Subscriber::FromClosure([&] { ++menuUpdates; });
  Events::Update.Call();  // no current state
  machine->Init<PhaseMachine::Menu>();
  Events::Update.Call();
  Events::Update.Call();
  machine->ChangeState<PhaseMachine::Game>();
  Events::Update.Call();
  EXPECT_EQ(menuUpdates, 2);
}

namespace {
std::vector<std::string> logLines;
// The view is copied into a string, as the text behind it need not outlive the call.
void Capture(engine::LogLevel, std::string_view line) { logLines.emplace_back(line); }
}  // namespace

TEST(GlobalState, LogHooksWriteTheEnterAndExitLines) {
  auto machine = CreateStateMachine<PhaseMachine>();
  engine::Log::SetSink(&Capture);
  GlobalState& menu = machine->GetState("Menu");
  // The hooks are called directly, without a transition, and accept null for the neighbouring
  // state.
  menu.LogEnter(nullptr);
  menu.LogExit(nullptr);
  engine::Log::SetSink(nullptr);
  EXPECT_EQ(logLines, (std::vector<std::string>{"<b>GLOBAL ENTER</b>: Menu", "<b>GLOBAL EXIT</b>: Menu"}));
}
