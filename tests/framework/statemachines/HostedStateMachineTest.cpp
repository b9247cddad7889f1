/*
 * Checks how a state machine collects its states for a host object, and how a state gets hold of
 * that host while it is being constructed. The state classes nested in Rig, FastRig and RigMachine
 * fetch the host in a member initializer, and their constructors write what they saw to the
 * journal. The journal therefore shows both the creation order and the host at every class level.
 * A machine is given a host and, optionally, a table of state classes; the tests then compare the
 * journal and the state names.
 */
#include "framework/statemachines/HostedStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/kernel/Exceptions.h"

using Orvane::CreateStateMachine;
using Orvane::HostedStateMachine;
using Orvane::State;
using Orvane::StateHost;

namespace {

std::vector<std::string> journal;

class RigState : public State {};

// An entity with its states nested in its class; each class level receives the host.
class Rig : public engine::Component {
 public:
  class Idle : public RigState {
    // The initializer runs before the constructor body, so the body can already read the host's
    // label.
    Rig* host = StateHost<Rig>();

   public:
    Idle() { journal.push_back(std::string("Rig::Idle sees ") + (host != nullptr ? host->label : "no host")); }
  };
  class Run : public RigState {
   protected:
    Rig* host = StateHost<Rig>();

   public:
    Run() { journal.push_back(std::string("Rig::Run sees ") + (host != nullptr ? host->label : "no host")); }
  };
  ORVANE_STATE_CLASSES(Rig, engine::Component, Idle, Run)

  std::string label = "rig";
};

class FastRig : public Rig {
 public:
  // Replaces the rig's Run; both levels get the host, each typed as it wants.
  class Run : public Rig::Run {
    // Hides the host of Rig::Run, which stays reachable as Rig::Run::host; the constructor reads
    // both to show that they lead to the same label.
    FastRig* host = StateHost<FastRig>();

   public:
    Run() {
      journal.push_back(std::string("FastRig::Run sees ") + host->label + " and " + Rig::Run::host->label);
    }
  };
  ORVANE_STATE_CLASSES(FastRig, Rig, Run)

  FastRig() { label = "fast rig"; }
};

class RigMachine : public HostedStateMachine<RigState, Rig> {
 public:
  class Jump : public RigState {
    Rig* host = StateHost<Rig>();

   public:
    Jump() { journal.push_back(std::string("Jump sees ") + host->label); }
  };
  ORVANE_STATE_CLASSES(RigMachine, HostedStateMachine, Jump)

  RigMachine(Orvane::StateMachineKey key, Rig* host_, const Orvane::StateClassTable* hostClass_)
      : HostedStateMachine(key, host_, hostClass_) {}
};

class Other : public engine::Component {};

}  // namespace

TEST(HostedStateMachine, StatesOfTheMachineComeFirstThenTheHostsAndEveryLevelGetsTheHost) {
  journal.clear();
  FastRig rig;
  auto machine = CreateStateMachine<RigMachine>(&rig, &FastRig::StateClasses());
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "Jump sees fast rig",
                         "Rig::Run sees fast rig",  // FastRig::Run's base level
                         "FastRig::Run sees fast rig and fast rig",
                         "Rig::Idle sees fast rig",
                         "Rig::Run sees fast rig",  // created and ignored: FastRig's Run has the name
                     }));
  EXPECT_NE(machine->GetState<FastRig::Run>("Run"), nullptr);
  EXPECT_EQ(machine->GetHost(), &rig);
  // The names come sorted, while the states were created in the order Jump, Run, Idle.
  EXPECT_EQ(machine->GetStateNames(), (std::vector<std::string>{"Idle", "Jump", "Run"}));
}

TEST(HostedStateMachine, TheHostsOwnTableIsUsedWhenNoneIsGiven) {
  journal.clear();
  Rig rig;
  auto machine = CreateStateMachine<HostedStateMachine<RigState, Rig>>(&rig);
  EXPECT_EQ(machine->GetStateNames(), (std::vector<std::string>{"Idle", "Run"}));
  machine->Init<Rig::Idle>();
  EXPECT_TRUE(machine->IsState<Rig::Idle>());
}

TEST(HostedStateMachine, CollectsNothingWithoutALiveHost) {
  // No table is passed and the null host supplies none, so the machine is made but stays empty.
  auto machine = CreateStateMachine<HostedStateMachine<RigState, Rig>>(nullptr);
  EXPECT_TRUE(machine->GetStateNames().empty());
}

TEST(HostedStateMachine, AHostOfAnotherTypeThanAStateWantsFailsNamingBoth) {
  Other other;
  try {
    // This machine type does not name Rig as its host, so the mismatch shows only when a state
    // asks for its host. Idle is first in Rig's table and is therefore the one named.
    CreateStateMachine<HostedStateMachine<RigState>>(&other, &Rig::StateClasses());
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "State [Idle] wants a host of type [Rig], but its machine is hosted by [Other]");
  }
}
