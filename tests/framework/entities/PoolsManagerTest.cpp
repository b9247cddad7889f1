// PoolsManager: one pool per poolable template under "Prefabs", typed look-ups, collections by
// base type, random picks and clearing.
#include "framework/entities/PoolsManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/framework/entities/PrefabFixture.h"

namespace prefabtest {
namespace {

using Orvane::EntityType;
using Orvane::Pool;
using Orvane::Entities::Node;
using Orvane::Managers::PoolsManager;

// Checks the pool manager against a small content folder written to disk before each test. The
// fixture's constructor puts down three poolable templates, one that is not poolable and one data
// file. Test bodies may still add or remove files, but must do so before their first manager call,
// because the pools are built from what is on disk then. The tests then go through the static
// look-ups, by type argument or by EntityType, and read failures either as an exception type or as
// the message text.
template <class F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  // Reached only when f returns normally. The marker matches no expected message, so a missing
  // exception shows up as a failed comparison.
  return "(no failure)";
}

class PoolsManagerTest : public PrefabFixture {
 protected:
  // The base constructor has already emptied the content root and reset the template store, so
  // these files are all the folder holds.
  PoolsManagerTest() {
    Write("Prefabs/Items/coin.yaml", "name: Coin\ncomponents:\n  - Coin: {}\n");
    Write("Prefabs/Effects/spark.yaml", "name: Spark\ncomponents:\n  - Spark: {}\n");
    // The 2 differs from the field's default of 3, so a capacity of 2 proves that the value from
    // the template was used.
    Write("Prefabs/Audio/speaker.yaml", "name: Speaker\ncomponents:\n  - Speaker: {startElements: 2}\n");
    Write("Prefabs/Level/block.yaml", "name: Block\ncomponents:\n  - Block: {}\n");  // not poolable
    Write("Prefabs/UI/Panels/data/Currency-Game-null.txt", "");                   // not a template
  }
};

TEST_F(PoolsManagerTest, BuildsOnePoolPerPoolableTemplateInTheStoresOrder) {
  const auto pools = PoolsManager::GetAllPools();
  // Must stop the test on a mismatch, since the lines below index up to pools[2].
  ASSERT_EQ(pools.size(), 3u);
  // "Prefabs/Audio/speaker" < "Prefabs/Effects/spark" < "Prefabs/Items/coin"
  EXPECT_NE(dynamic_cast<Speaker*>(&pools[0]->GetReference()), nullptr);
  EXPECT_NE(dynamic_cast<Spark*>(&pools[1]->GetReference()), nullptr);
  EXPECT_NE(dynamic_cast<Coin*>(&pools[2]->GetReference()), nullptr);
  EXPECT_EQ(pools[0]->GetCapacity(), 2);  // start elements made at once
  EXPECT_EQ(&PoolsManager::GetPool<Coin>(), pools[2]);
  EXPECT_EQ(PoolsManager::GetPoolable().size(), 3u);
}

TEST_F(PoolsManagerTest, ALookUpOfATypeWithoutAPoolFails) {
  EXPECT_THROW(PoolsManager::GetPool<Block>(), std::out_of_range);
  EXPECT_THROW(PoolsManager::GetPool<Element>(), std::out_of_range);  // exact types only
  EXPECT_EQ(FailureOf([] { PoolsManager::GetPool(EntityType::Of<Block>()); }),
            "Pool of type <b>prefabtest.Block</b> is not found.");
}

TEST_F(PoolsManagerTest, CreatesTypedElementsThroughTheirPools) {
  // Starts at -1 because a new coin's value is 0: reading 0 afterwards proves that the callback
  // ran, and that it saw the coin before changing it.
  int seenValue = -1;
  Coin& coin = PoolsManager::CreateElement<Coin>([&](Coin& c) {
    seenValue = c.value;
    c.value = 3;
  });
  EXPECT_EQ(seenValue, 0);
  EXPECT_EQ(coin.value, 3);
  EXPECT_TRUE(coin.IsCreated());
  // The callback runs before the node is created, so it can set fields that creation will see.
  Node& spark = PoolsManager::CreateElement(EntityType::Of<Spark>(), [](Node& n) { EXPECT_FALSE(n.IsCreated()); });
  EXPECT_NE(dynamic_cast<Spark*>(&spark), nullptr);
  // Without events the node stays uncreated, yet the pool still hands it out: both sparks count as
  // active below.
  Node& quiet = PoolsManager::CreateElementWithoutEvents(EntityType::Of<Spark>());
  EXPECT_FALSE(quiet.IsCreated());
  EXPECT_EQ(PoolsManager::GetPoolActiveElements<Spark>().size(), 2u);
  // No speaker was requested here; these two are the start elements made with the pool.
  EXPECT_EQ(PoolsManager::GetPoolElements<Speaker>().size(), 2u);
}

TEST_F(PoolsManagerTest, CollectionsByBaseTypeHoldEveryDerivedPoolAndAreCachedOnce) {
  EXPECT_FALSE(PoolsManager::IsPoolsCollectionCached<Element>());
  const auto elements = PoolsManager::GetPools<Element>();
  EXPECT_TRUE(PoolsManager::IsPoolsCollectionCached<Element>());
  ASSERT_EQ(elements.size(), 2u);  // spark, coin; the speaker is no Element
  EXPECT_EQ(elements[0], &PoolsManager::GetPool<Spark>());
  EXPECT_EQ(elements[1], &PoolsManager::GetPool<Coin>());
  // Coin, Spark and Speaker all derive from Node, so the widest base type gathers all three pools.
  EXPECT_EQ(PoolsManager::GetPools<Node>().size(), 3u);
  // A collection without a match is empty, whereas GetPool of the same type throws.
  EXPECT_TRUE(PoolsManager::GetPools<Block>().empty());
  // GetPools has already cached this collection, and caching it a second time is refused.
  EXPECT_THROW(PoolsManager::CachePoolsCollection<Element>(), std::invalid_argument);
}

TEST_F(PoolsManagerTest, ClearPoolsOfABaseTypeTakesBackEveryDerivedElementOnly) {
  PoolsManager::CreateElement<Coin>();
  PoolsManager::CreateElement<Coin>();
  PoolsManager::CreateElement<Spark>();
  Node& speaker = PoolsManager::CreateElement<Speaker>();
  PoolsManager::ClearPools<Element>();
  EXPECT_EQ(PoolsManager::GetPool<Coin>().GetCount(), 0);
  EXPECT_EQ(PoolsManager::GetPool<Spark>().GetCount(), 0);
  // Speaker derives from Node directly, so clearing by Element passes it by.
  EXPECT_TRUE(speaker.IsCreated());
  PoolsManager::ClearPool<Speaker>();
  EXPECT_FALSE(speaker.IsCreated());
}

TEST_F(PoolsManagerTest, ActiveElementsAcrossPoolsMayBeDisposedWhileWalkingThem) {
  PoolsManager::CreateElement<Coin>();
  PoolsManager::CreateElement<Spark>();
  PoolsManager::CreateElement<Coin>();
  // The vector is the test's own, so taking elements back into their pools does not disturb the
  // loop over it.
  const std::vector<Element*> active = PoolsManager::GetPoolsActiveElements<Element>();
  ASSERT_EQ(active.size(), 3u);
  for (Element* element : active) element->Dispose();
  EXPECT_TRUE(PoolsManager::GetPoolsActiveElements<Element>().empty());
  // Disposed elements leave the active list but stay in their pools: two coins and one spark.
  EXPECT_EQ(PoolsManager::GetPoolsElements<Element>().size(), 3u);
}

TEST_F(PoolsManagerTest, RandomPicksAreUniformOverPoolsAndFailOnNothing) {
  // The fixed seed makes the picks, and so the counts below, repeat from run to run.
  engine::Random::Seed(7);
  int coins = 0;
  for (int i = 0; i < 200; ++i) {
    Element& element = PoolsManager::CreateRandomElement<Element>();
    coins += dynamic_cast<Coin*>(&element) != nullptr ? 1 : 0;
  }
  // With two Element pools an even choice gives about 100 coins in 200 picks, with a standard
  // deviation near 7. The limits lie 40 away on either side, so they catch a biased choice without
  // depending on the exact sequence.
  EXPECT_GT(coins, 60);
  EXPECT_LT(coins, 140);
  EXPECT_NE(&PoolsManager::CreateRandomElement(EntityType::Of<Spark>()), nullptr);
  EXPECT_NE(&PoolsManager::GetPoolsRandomActiveElement<Element>(), nullptr);
  EXPECT_THROW(PoolsManager::CreateRandomElement<Block>(), std::out_of_range);
  PoolsManager::ClearPool<Speaker>();
  // The start elements still exist, but none is active, and the pick is made among active ones
  // only.
  EXPECT_THROW(PoolsManager::GetPoolRandomActiveElement<Speaker>(), std::out_of_range);
}

TEST_F(PoolsManagerTest, ATypedCastThatDoesNotHoldFails) {
  PoolsManager::CreateElement<Coin>();
  // The pool of Coin found as the pool of exactly Coin, asked for as a Spark.
  EXPECT_THROW(Orvane::detail::PoolElementAs<Spark>(PoolsManager::GetPool<Coin>().Element()), std::bad_cast);
}

TEST_F(PoolsManagerTest, TwoPoolableTemplatesOfTheSameTypeMakeTheInitialisationFail) {
  // Written before the first manager call, so the build meets two templates whose entity is a
  // Coin.
  Write("Prefabs/Items/coin2.yaml", "name: Coin2\ncomponents:\n  - Coin: {}\n");
  const std::string message = FailureOf([] { PoolsManager::GetAllPools(); });
  EXPECT_NE(message.find("prefabtest.Coin"), std::string::npos) << message;
  EXPECT_THROW(PoolsManager::GetPool<Coin>(), std::invalid_argument);  // unusable afterwards
}

TEST_F(PoolsManagerTest, NoPoolableTemplateIsNoFailure) {
  // Removes the folder itself, so a missing "Prefabs" counts as no templates and not as an error.
  std::filesystem::remove_all(root / "Prefabs");
  EXPECT_TRUE(PoolsManager::GetAllPools().empty());
  EXPECT_TRUE(PoolsManager::GetPools<Element>().empty());
}

}  // namespace
}  // namespace prefabtest
