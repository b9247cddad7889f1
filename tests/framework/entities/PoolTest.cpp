// Pool: index bookkeeping through hand-outs, take-backs and clears; what a hand-out does to the
// element and in which order; start elements.
#include "framework/entities/Pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/entities/PrefabFixture.h"

namespace prefabtest {
namespace {

using Orvane::Pool;
using Orvane::Entities::Node;

class PoolTest : public PrefabFixture {
 protected:
  // Writes the templates before any test body asks for a prototype. The coin's value of 5 lets a
  // test see that clones carry template values, and the speaker's startElements gives a pool that
  // begins with three clones.
  PoolTest() {
    Write("Prefabs/Items/coin.yaml", "name: Coin\ncomponents:\n  - Coin: {value: 5}\n");
    Write("Prefabs/Audio/speaker.yaml", "name: Speaker\ncomponents:\n  - Speaker: {startElements: 3}\n");
  }

  // Positions 0 … index are handed out, each clone's pool index is its position, count is
  // index + 1, and the active list holds exactly the handed-out elements.
  static void ExpectConsistent(const Pool& pool) {
    // With nothing handed out the index is -1, which gives a count of 0.
    EXPECT_EQ(pool.GetCount(), pool.GetIndex() + 1);
    EXPECT_EQ(pool.GetCapacity(), static_cast<int>(pool.GetElements().size()));
    for (int i = 0; i < pool.GetCapacity(); ++i) {
      Node* element = pool.GetElements()[static_cast<std::size_t>(i)];
      EXPECT_EQ(element->GetPoolIndex(), i);
      const bool handedOut = i <= pool.GetIndex();
      // Holds only while no element is out through CreateWithoutEvents: such an element is counted
      // but neither created nor active. Call this check after those have been taken back.
      EXPECT_EQ(element->IsCreated(), handedOut) << "position " << i;
      EXPECT_EQ(element->gameObject().activeSelf(), handedOut) << "position " << i;
    }
    EXPECT_EQ(static_cast<int>(pool.GetActiveElements().size()), pool.GetCount());
  }
};

TEST_F(PoolTest, APoolWithoutStartElementsMakesExactlyOneCloneOnTheFirstHandOut) {
  Coin& reference = Prototype<Coin>("Prefabs/Items/coin");
  Pool pool(reference);
  EXPECT_EQ(pool.GetCapacity(), 0);
  EXPECT_EQ(pool.GetIndex(), -1);

  Node& element = pool.Create();
  EXPECT_EQ(pool.GetCapacity(), 1);
  EXPECT_EQ(pool.GetIndex(), 0);
  EXPECT_EQ(pool.GetCount(), 1);
  // The reference serves as the pattern only; what is handed out is a clone.
  EXPECT_NE(&element, &reference);
  // Without an argument, Element gives the element at the current index, the last one handed out.
  EXPECT_EQ(&pool.Element(), &element);
  EXPECT_EQ(&pool.GetReference(), &reference);
  // A copy of the template, in the active world, with the template's values.
  EXPECT_EQ(&element.world(), &world);
  EXPECT_EQ(element.gameObject().name(), "Coin");
  // A cast to a reference throws on the wrong type, so this line also checks the clone's class.
  EXPECT_EQ(dynamic_cast<Coin&>(element).value, 5);
  EXPECT_TRUE(element.IsPooled());
  EXPECT_EQ(element.GetPool(), &pool);
  EXPECT_EQ(journal, (std::vector<std::string>{"create Coin"}));
  ExpectConsistent(pool);
}

TEST_F(PoolTest, StartElementsAreMadeFreeAndHandedOutBeforeAnyNewClone) {
  Pool pool(Prototype<Speaker>("Prefabs/Audio/speaker"));
  EXPECT_EQ(pool.GetCapacity(), 3);
  EXPECT_EQ(pool.GetCount(), 0);
  ExpectConsistent(pool);
  // Free clones are dark and never ran their hooks.
  EXPECT_TRUE(journal.empty());
  // Uses up the three clones made at the start. The next call finds none free and adds exactly
  // one.
  for (int i = 0; i < 3; ++i) pool.Create();
  EXPECT_EQ(pool.GetCapacity(), 3);
  pool.Create();
  EXPECT_EQ(pool.GetCapacity(), 4);
  ExpectConsistent(pool);
}

TEST_F(PoolTest, DisposingTheFirstOfThreeMovesTheLastIntoItsPlaceAndItsCloneIsHandedOutNext) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  Node& a = pool.Create();
  Node& b = pool.Create();
  Node& c = pool.Create();
  // Drops the three create entries, so that the journal shows the take-back alone.
  journal.clear();

  // Before this the order is a, b, c with index 2. The element at 0 trades places with the one at
  // 2, and the index drops to 1, so the handed-out elements stay in one block at the front.
  a.Dispose();
  EXPECT_EQ(pool.GetElements(), (std::vector<Node*>{&c, &b, &a}));
  EXPECT_EQ(pool.GetActiveElements(), (std::vector<Node*>{&b, &c}));  // hand-out order kept
  EXPECT_EQ(pool.GetIndex(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"dispose Coin"}));
  ExpectConsistent(pool);

  EXPECT_EQ(&pool.Create(), &a);  // position index + 1
  EXPECT_EQ(pool.GetCapacity(), 3);
  ExpectConsistent(pool);
}

TEST_F(PoolTest, DisposingTheLastHandedOutSwapsItWithItself) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  Node& a = pool.Create();
  Node& b = pool.Create();
  // Here b stands at position 1, which is also the index. The order stays as it is and only the
  // index drops, to 0.
  b.Dispose();
  EXPECT_EQ(pool.GetElements(), (std::vector<Node*>{&a, &b}));
  ExpectConsistent(pool);
}

TEST_F(PoolTest, DisposingTwiceChangesNothingTheSecondTime) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  Node& a = pool.Create();
  Node& b = pool.Create();
  a.Dispose();
  const std::vector<Node*> after = pool.GetElements();
  journal.clear();
  // The first call left a at position 1, beyond index 0. Taking it back again would swap it with b
  // and push b out of the handed-out block.
  a.Dispose();
  EXPECT_EQ(pool.GetElements(), after);
  EXPECT_EQ(pool.GetActiveElements(), (std::vector<Node*>{&b}));
  EXPECT_TRUE(journal.empty());
  ExpectConsistent(pool);
}

TEST_F(PoolTest, AFreeElementDisposedWithoutHooksStaysFreeAndLeavesTheHandedOutOnesAlone) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  Node& a = pool.Create();
  Node& b = pool.Create();
  a.Dispose();
  // Dispose(false) goes through even when not created: the free clone must not swap with b.
  a.Dispose(false);
  EXPECT_EQ(pool.GetElements(), (std::vector<Node*>{&b, &a}));
  EXPECT_TRUE(b.IsCreated());
  ExpectConsistent(pool);
}

TEST_F(PoolTest, ClearTakesEveryElementBackAndLaterHandOutsReuseTheClones) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  // Clearing a pool that never handed anything out must leave the index at -1, not below it.
  pool.Clear();
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.GetIndex(), -1);

  for (int i = 0; i < 4; ++i) pool.Create();
  // Leaves three elements out and one free, so Clear meets a pool that is only partly handed out.
  pool.Element(1).Dispose();
  pool.Clear();
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.GetIndex(), -1);
  EXPECT_TRUE(pool.GetActiveElements().empty());
  ExpectConsistent(pool);

  for (int i = 0; i < 4; ++i) pool.Create();
  EXPECT_EQ(pool.GetCapacity(), 4);  // no new clone until all are out
  pool.Create();
  EXPECT_EQ(pool.GetCapacity(), 5);
  ExpectConsistent(pool);
}

TEST_F(PoolTest, ClearAlsoTakesBackElementsHandedOutWithoutEvents) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  pool.Create();
  // Takes a position and counts as handed out, but stays inactive and not created.
  Node& quiet = pool.CreateWithoutEvents();
  EXPECT_FALSE(quiet.IsCreated());
  EXPECT_FALSE(quiet.gameObject().activeSelf());
  EXPECT_EQ(pool.GetCount(), 2);
  // Has to take the quiet element back too, although an ordinary Dispose would do nothing on it.
  pool.Clear();
  EXPECT_EQ(pool.GetIndex(), -1);
  ExpectConsistent(pool);
  pool.Create();
  pool.Create();
  // Both hand-outs reuse existing clones, which shows that the quiet one really returned to the
  // free part.
  EXPECT_EQ(pool.GetCapacity(), 2);
}

TEST_F(PoolTest, AnElementHandedOutWithoutEventsReturnsOnlyWithoutHooks) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  Node& quiet = pool.CreateWithoutEvents();
  EXPECT_EQ(pool.GetActiveElements(), (std::vector<Node*>{&quiet}));
  quiet.Dispose();  // not created: nothing
  EXPECT_EQ(pool.GetCount(), 1);
  // The form without hooks does not look at the created flag, so it is the way back for this
  // element. The journal stays empty throughout.
  quiet.Dispose(false);
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_TRUE(journal.empty());
  ExpectConsistent(pool);
}

TEST_F(PoolTest, PreCreateSeesTheElementInactiveBeforeOnCreate) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  bool seen = false;
  // The callback runs once the clone is chosen but before it is activated, so a value set here is
  // in place when OnCreate runs.
  Coin& coin = pool.Create<Coin>([&](Coin& element) {
    seen = true;
    EXPECT_FALSE(element.gameObject().activeSelf());
    EXPECT_FALSE(element.IsCreated());
    EXPECT_TRUE(journal.empty());  // OnCreate has not run
    element.value = 9;
  });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(coin.gameObject().activeSelf());
  EXPECT_EQ(coin.value, 9);
  EXPECT_EQ(journal, (std::vector<std::string>{"create Coin"}));
}

TEST_F(PoolTest, APreCreateOfTheWrongTypeFailsAndLeavesThePoolAsItWas) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  // The clone is a Coin, so the cast to Spark throws. It has to happen before the index moves, or
  // an element would count as handed out with nobody holding it.
  EXPECT_THROW(pool.Create<Spark>([](Spark&) {}), std::bad_cast);
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.GetIndex(), -1);
  // The pool must still work after the failure. The capacity isn't checked, only that every
  // position is consistent.
  pool.Create();
  ExpectConsistent(pool);
}

TEST_F(PoolTest, TakingBackDetachesTheElementKeepingItsLocalValues) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  engine::GameObject& parent = world.CreateObject("Level");
  parent.transform().SetLocalPosition({10, 0, 0});
  Node& coin = pool.Create();
  coin.transform().SetParent(&parent.transform(), false);
  // Under a parent at x = 10 this is world (11, 2, 3). After the take-back the same local numbers
  // are the world position, so the element jumps by the parent's offset.
  coin.transform().SetLocalPosition({1, 2, 3});
  coin.Dispose();
  EXPECT_EQ(coin.transform().parent(), nullptr);
  EXPECT_EQ(coin.transform().localPosition(), engine::Vector3(1, 2, 3));
}

TEST_F(PoolTest, PositionsOutsideThePoolAreRefused) {
  Pool pool(Prototype<Coin>("Prefabs/Items/coin"));
  EXPECT_THROW(pool.Element(), std::out_of_range);  // none handed out
  pool.Create();
  // One clone exists, so 0 is the only valid position.
  EXPECT_THROW(pool.Element(1), std::out_of_range);
  EXPECT_THROW(pool.Element(-1), std::out_of_range);
  EXPECT_THROW(pool.Swap(0, 3), std::out_of_range);
  // std::out_of_range derives from std::logic_error, so EXPECT_THROW would accept that type here
  // as well.
  EXPECT_THROW(pool.DisposeElement(), std::logic_error);
}

TEST_F(PoolTest, PauseAndResumeReachOnlyTheHandedOutElements) {
  Pool pool(Prototype<Speaker>("Prefabs/Audio/speaker"));
  Node& a = pool.Create();
  pool.Pause();
  EXPECT_TRUE(a.IsPaused());
  // Position 1 is a free start element: it can be reached through Element, but Pause stops at the
  // index, which is 0.
  EXPECT_FALSE(pool.Element(1).IsPaused());
  pool.Resume();
  EXPECT_FALSE(a.IsPaused());
}

}  // namespace
}  // namespace prefabtest
