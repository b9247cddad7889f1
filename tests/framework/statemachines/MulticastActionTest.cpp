/*
 * Checks the order, removal and re-entrancy rules of a callback list that runs on a snapshot of
 * itself. The tests add bound Recorder methods or closures to a MulticastAction, invoke it and
 * read the journal, to which the callbacks append as they run. Several closures change or invoke
 * the list from inside an invocation: such a change counts from the next invocation on, and a
 * callback still due in the running one is run even after its removal. The fixture empties the
 * shared journal before each test.
 */
#include "framework/statemachines/MulticastAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Orvane::Bind;
using Orvane::MulticastAction;

namespace {

std::vector<std::string> journal;

struct Recorder {
  std::string name;
  void Run() { journal.push_back(name); }
};

using Callback = MulticastAction<>::Callback;

class MulticastActionTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  MulticastAction<> action;
  Recorder a{"a"}, b{"b"}, c{"c"};
};

}  // namespace

TEST_F(MulticastActionTest, RunsInOrderAndTwiceWhenAddedTwice) {
  action += Bind<&Recorder::Run>(&a);
  action += Bind<&Recorder::Run>(&b);
  action += Bind<&Recorder::Run>(&a);
  action.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(MulticastActionTest, EmptyListRunsNothing) {
  action.Invoke();
  EXPECT_TRUE(journal.empty());
}

TEST_F(MulticastActionTest, RemovingTakesTheLastEqualOccurrenceAndIgnoresAbsentOnes) {
  action += Bind<&Recorder::Run>(&a);
  action += Bind<&Recorder::Run>(&b);
  action += Bind<&Recorder::Run>(&a);
  action -= Bind<&Recorder::Run>(&a);  // built anew: equal by target and method
  action -= Bind<&Recorder::Run>(&c);
  ASSERT_EQ(action.Count(), 2u);
  // Had the first a been removed instead of the last, the list would now be b, a.
  EXPECT_EQ(action.GetCallbacks()[0], Callback(Bind<&Recorder::Run>(&a)));
  EXPECT_EQ(action.GetCallbacks()[1], Callback(Bind<&Recorder::Run>(&b)));
}

TEST_F(MulticastActionTest, ChangesDuringAnInvocationOnlyAffectLaterOnes) {
  // a removes b (which still runs this time) and adds c (which does not run this time).
  action += Callback::FromClosure([this] {
    journal.push_back("a");
    action -= Bind<&Recorder::Run>(&b);
    action += Bind<&Recorder::Run>(&c);
  });
  action += Bind<&Recorder::Run>(&b);
  action.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  journal.clear();
  action.Invoke();  // a adds a second c, which waits for the next invocation
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
  // After the first run the list was the closure and c. Removing the absent b then did nothing and
  // a second c was added, which makes three.
  EXPECT_EQ(action.Count(), 3u);
}

TEST_F(MulticastActionTest, NestedInvocationsEachRunTheirOwnSnapshot) {
  MulticastAction<> inner;
  for (int i = 0; i < 40; ++i) inner += Bind<&Recorder::Run>(&c);  // grows the shared storage mid-call
  int depth = 0;
  action += Callback::FromClosure([&] {
    journal.push_back("outer");
    if (depth++ == 0) action.Invoke();  // re-entrant: the same list again
    inner.Invoke();
  });
  action += Bind<&Recorder::Run>(&b);
  action.Invoke();
  // The first "outer" invokes the list again, which gives "outer", 40 c and b; it then runs its
  // own 40 c, and its snapshot ends with b: 84 entries.
  ASSERT_EQ(journal.size(), 1u + 1u + 40u + 1u + 40u + 1u);
  EXPECT_EQ(journal.front(), "outer");
  EXPECT_EQ(journal.back(), "b");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b"), 2);
}

TEST_F(MulticastActionTest, ClosuresRemovedWhileTheListRunsStayAliveUntilTheirTurnIsOver) {
  // The list owns both closures; the first removes itself and the second (which holds a string),
  // and both still run in this invocation, and neither in the next.
  action += Callback::FromClosure([this] {
    journal.push_back("first");
    {
      // Closures are removed through copies taken from the list. The inner block destroys these
      // copies before the closure returns, so they cannot be what keeps the second closure alive
      // until its turn.
      const Callback self = action.GetCallbacks()[0];
      const Callback other = action.GetCallbacks()[1];
      action -= self;
      action -= other;
    }
  });
  // Forty characters are more than the common libraries store inside a std::string itself, so the
  // closure owns heap memory that must still be there when it runs.
  action += Callback::FromClosure([tag = std::string(40, 'x')] { journal.push_back("second " + tag.substr(0, 1)); });
  action.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second x"}));
  EXPECT_TRUE(action.IsEmpty());
  action.Invoke();
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(MulticastActionTest, ANestedInvocationThatChangesTheListLeavesTheOuterOneOnItsSnapshot) {
  int depth = 0;
  action += Callback::FromClosure([&] {
    journal.push_back("outer " + std::to_string(depth));
    if (depth++ == 0) {
      action.Invoke();                    // runs a, b
      action -= Bind<&Recorder::Run>(&b);  // both invocations are past or before b
      action += Bind<&Recorder::Run>(&c);
    }
  });
  action += Bind<&Recorder::Run>(&b);
  action.Invoke();
  // The nested run gives "outer 1" and b. Only then is b removed, yet the first run still has it
  // in its snapshot and adds the second b. The new c runs in neither.
  EXPECT_EQ(journal, (std::vector<std::string>{"outer 0", "outer 1", "b", "b"}));
}

TEST_F(MulticastActionTest, AnExceptionEndsTheInvocationAndLeavesTheListIntact) {
  action += Bind<&Recorder::Run>(&a);
  action += Callback::FromClosure([] { throw std::runtime_error("broken"); });
  action += Bind<&Recorder::Run>(&b);
  EXPECT_THROW(action.Invoke(), std::runtime_error);
  // b stands after the throwing closure and is not reached.
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
  EXPECT_EQ(action.Count(), 3u);
  MulticastAction<> other;
  other += Bind<&Recorder::Run>(&c);
  other += Bind<&Recorder::Run>(&c);
  journal.clear();
  other.Invoke();  // the snapshot storage was released by the failed call
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "c"}));
}

TEST_F(MulticastActionTest, PassesThePayloadToEveryCallback) {
  MulticastAction<std::string, std::string> changing;
  std::vector<std::string> seen;
  changing += MulticastAction<std::string, std::string>::Callback::FromClosure(
      [&](const std::string& screen, const std::string& popup) { seen.push_back(screen + "/" + popup); });
  changing += MulticastAction<std::string, std::string>::Callback::FromClosure(
      [&](const std::string& screen, const std::string&) { seen.push_back(screen); });
  changing.Invoke("Menu", "null");
  EXPECT_EQ(seen, (std::vector<std::string>{"Menu/null", "Menu"}));
}
