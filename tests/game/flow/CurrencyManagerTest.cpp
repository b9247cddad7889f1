// The currency: loaded at application load, changed with an event, stored at level ends only.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "framework/resources/StorageManager.h"
#include "game/flow/CurrencyManager.h"
#include "tests/game/flow/FlowFixture.h"

using Orvane::Application::Managers::CurrencyManager;
using Orvane::Managers::StorageManager;

namespace flowtest {
namespace {

// Checks the balance in two places: in memory through the manager and on disk through a separate
// reader. Each test initialises the manager first and raises ApplicationLoaded second, because the
// balance is read in answer to that event. Later events stand for the end of a level or a reset,
// so no scene or frame is needed. Change events are counted in the journal that the base fixture
// clears for every test.
class CurrencyManagerTest : public FlowFixture {
 protected:
  // A new reader on the file sees only what has been saved, not what the manager still holds in
  // memory. -1 means the key is absent, which keeps it apart from a stored 0.
  static std::int32_t Stored() {
    engine::Prefs reader(StorageManager::FilePath());
    return reader.GetInt("values.currency", -1);
  }
  static std::size_t Changes() { return Only({"CurrencyChanged"}).size(); }
};

TEST_F(CurrencyManagerTest, TheBalanceLoadsAtApplicationLoadWithoutAChangeEvent) {
  StorageManager::SetInt("values.currency", 25);
  StorageManager::Save();
  CurrencyManager::EnsureInitialized();
  EXPECT_EQ(CurrencyManager::Get(), 0);  // not before the application has loaded
  Orvane::Events::ApplicationLoaded.Call();
  EXPECT_EQ(CurrencyManager::Get(), 25);
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(CurrencyManagerTest, AFreshInstallHasNoBalanceStoredUntilALevelEnds) {
  CurrencyManager::EnsureInitialized();
  Orvane::Events::ApplicationLoaded.Call();
  EXPECT_EQ(CurrencyManager::Get(), 0);
  EXPECT_FALSE(StorageManager::HasKey("values.currency"));
  Orvane::Events::LevelFinished.Call(1);
  // 0 and not -1: the level end writes the key even though the balance has not changed.
  EXPECT_EQ(Stored(), 0);
}

TEST_F(CurrencyManagerTest, ChangesRaiseTheEventAndAreStoredAtTheNextLevelEnd) {
  CurrencyManager::EnsureInitialized();
  Orvane::Events::ApplicationLoaded.Call();
  CurrencyManager::Add(10);
  CurrencyManager::Remove(4);
  EXPECT_EQ(CurrencyManager::Get(), 6);
  EXPECT_EQ(Changes(), 2u);
  EXPECT_EQ(Stored(), -1);  // not written outside a level end
  Orvane::Events::LevelFinished.Call(5);
  EXPECT_EQ(Stored(), 6);
  CurrencyManager::Remove(10);  // no lower bound
  EXPECT_EQ(CurrencyManager::Get(), -4);
  Orvane::Events::LevelFinished.Call(6);
  EXPECT_EQ(Stored(), -4);
}

TEST_F(CurrencyManagerTest, WhatIsGatheredDuringALevelIsDiscardedByTheReset) {
  CurrencyManager::EnsureInitialized();
  Orvane::Events::ApplicationLoaded.Call();
  CurrencyManager::AddDuringLevel(3);
  CurrencyManager::AddDuringLevel(2);
  EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 5);
  EXPECT_EQ(Changes(), 0u);
  Orvane::Events::LevelFinished.Call(1);
  EXPECT_EQ(CurrencyManager::Get(), 0);  // nothing moves it to the balance
  Orvane::Events::PreReset.Call();
  EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 0);
}

TEST_F(CurrencyManagerTest, SumsPastTheRangeStopAtItsEnds) {
  StorageManager::SetInt("values.currency", std::numeric_limits<std::int32_t>::max() - 1);
  StorageManager::Save();
  CurrencyManager::EnsureInitialized();
  Orvane::Events::ApplicationLoaded.Call();
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  // The start is max - 1, so adding 5 would pass the range by 4 and stops at max.
  CurrencyManager::Add(5);
  EXPECT_EQ(CurrencyManager::Get(), max);
  CurrencyManager::Remove(min);  // removing the most negative amount adds 2^31
  EXPECT_EQ(CurrencyManager::Get(), max);
  // Three rounds are needed to pass the lower end: max goes to 0, then to -max, which is min + 1,
  // and the third stops at min.
  for (int i = 0; i < 3; ++i) CurrencyManager::Remove(max);
  EXPECT_EQ(CurrencyManager::Get(), min);
}

}  // namespace
}  // namespace flowtest
