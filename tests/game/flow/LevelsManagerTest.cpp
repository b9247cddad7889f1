// Level progression: the saved number, the per-level flags, the level events and their order, and
// the end of a run moving the global machine to Finish.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/prefs/Prefs.h"
#include "framework/resources/StorageManager.h"
#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "game/flow/LevelsManager.h"
#include "tests/game/flow/FlowFixture.h"

using Orvane::Application::Managers::LevelsManager;
using Orvane::Managers::StorageManager;

namespace flowtest {
namespace {

class LevelsManagerTest : public FlowFixture {
 protected:
  /// The machines, then LevelsManager initialised and bound as the director does at its turn.
  void StartUp() {
    MakeMachines();
    LevelsManager::EnsureInitialized();
    Orvane::Attributes::SubscribeToGlobalStateAttribute::SubscribeStatic<LevelsManager>();
    WatchGlobalState<GlobalStateMachine::Finish>();
  }
  /// What the store file holds right now (another reader, as after a restart).
  std::int32_t StoredLevel() {
    engine::Prefs reader(StorageManager::FilePath());
    return reader.GetInt("values.level", -1);
  }
  static void Play() { Global().ChangeState<GlobalStateMachine::Game>(); }
};

TEST_F(LevelsManagerTest, AFreshInstallPlaysLevelOneAndStoresNothingUntilASuccess) {
  StartUp();
  EXPECT_EQ(LevelsManager::GetCurrentSavedLevelIndex(), 1);
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 0);  // nothing before the first reset
  Orvane::Events::RequestReset();
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 1);
  EXPECT_EQ(LevelsManager::GetPreviousLevelIndex(), 0);
  EXPECT_EQ(GlobalStateName(), "Menu");
  Play();
  LevelsManager::PerformLevelFailed();
  EXPECT_FALSE(StorageManager::HasKey("values.level"));
  EXPECT_EQ(StoredLevel(), -1);
}

TEST_F(LevelsManagerTest, TheSavedNumberIsReadAtStartUpAndBecomesCurrentAtTheReset) {
  StorageManager::SetInt("values.level", 7);
  StorageManager::Save();
  StartUp();
  EXPECT_EQ(LevelsManager::GetCurrentSavedLevelIndex(), 7);
  Orvane::Events::RequestReset();
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 7);
  EXPECT_FALSE(LevelsManager::IsCurrentLevelRestarted());
  Play();
  EXPECT_EQ(Only({"LevelStarted 7"}).size(), 1u);
}

TEST_F(LevelsManagerTest, EnteringGameStartsTheLevelOncePerLevel) {
  StartUp();
  Orvane::Events::RequestReset();
  EXPECT_FALSE(LevelsManager::IsCurrentLevelStarted());
  Play();
  EXPECT_TRUE(LevelsManager::IsCurrentLevelStarted());
  Global().ChangeState<GlobalStateMachine::Menu>();
  Play();  // a second entry before the next reset raises nothing
  EXPECT_EQ(Only({"LevelStarted 1"}), std::vector<std::string>{"LevelStarted 1"});
  Orvane::Events::RequestReset();
  EXPECT_FALSE(LevelsManager::IsCurrentLevelStarted());
  Play();
  EXPECT_EQ(Only({"LevelStarted 1"}).size(), 2u);
}

// One end of a level, either way: the effects in order, what is stored, and the next level.
struct Outcome {
  const char* name;
  void (*end)();
  bool succeed;
  std::vector<std::string> events;  // the level's end, in order
  std::int32_t storedAfter;         // -1: nothing stored
  std::int32_t nextLevel;
};

void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.name; }

class LevelEnd : public LevelsManagerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(LevelEnd, SetsTheFlagsSavesRaisesTheEventsThenEntersFinish) {
  const Outcome& outcome = GetParam();
  StorageManager::SetInt("values.level", 3);
  StorageManager::Save();
  StartUp();
  Orvane::Events::RequestReset();
  Play();
  // Inside the first event the flags and the store are already final.
  bool checked = false;
  auto check = [&] {
    if (checked) return;
    checked = true;
    EXPECT_TRUE(LevelsManager::IsCurrentLevelFinished());
    EXPECT_EQ(LevelsManager::IsCurrentLevelSucceed(), outcome.succeed);
    EXPECT_EQ(StoredLevel(), outcome.storedAfter);
    EXPECT_EQ(GlobalStateName(), "Game");
  };
  Orvane::Events::LevelSucceed += Orvane::Event<int, int>::Subscriber::FromClosure([&](int, int) { check(); });
  Orvane::Events::LevelFailed += Orvane::Event<int, int>::Subscriber::FromClosure([&](int, int) { check(); });
  journal.clear();
  outcome.end();
  EXPECT_TRUE(checked);
  EXPECT_EQ(Only({"LevelSucceed 3 0", "LevelFailed 3 0", "LevelFinished 3", "enter Finish"}), outcome.events);
  EXPECT_EQ(GlobalStateName(), "Finish");
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 3);  // unchanged until the reset

  // Leaving Finish resets: the flags clear and the saved number becomes current.
  Global().ChangeState<GlobalStateMachine::Menu>();
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), outcome.nextLevel);
  EXPECT_EQ(LevelsManager::GetPreviousLevelIndex(), 3);
  EXPECT_EQ(LevelsManager::IsCurrentLevelRestarted(), !outcome.succeed);
  EXPECT_FALSE(LevelsManager::IsCurrentLevelFinished());
  EXPECT_FALSE(LevelsManager::IsCurrentLevelSucceed());
  EXPECT_FALSE(LevelsManager::IsCurrentLevelStarted());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LevelEnd,
    ::testing::Values(
        Outcome{"Succeed", &LevelsManager::PerformLevelSucceed, true,
                {"LevelSucceed 3 0", "LevelFinished 3", "enter Finish"}, 4, 4},
        Outcome{"Fail", &LevelsManager::PerformLevelFailed, false,
                {"LevelFailed 3 0", "LevelFinished 3", "enter Finish"}, 3, 3},
        // The player's finish and lose events end the level the same way.
        Outcome{"PlayerFinished", [] { Orvane::Application::Events::PlayerFinished.Call(); }, true,
                {"LevelSucceed 3 0", "LevelFinished 3", "enter Finish"}, 4, 4},
        Outcome{"PlayerLosed", [] { Orvane::Application::Events::PlayerLosed.Call(); }, false,
                {"LevelFailed 3 0", "LevelFinished 3", "enter Finish"}, 3, 3}),
    [](const auto& outcome) { return std::string(outcome.param.name); });

TEST_F(LevelsManagerTest, SucceedingTheRateLevelEnablesAggressivePromotionAfterFinish) {
  // The content's application asset sets rateLevel 3.
  struct Case {
    std::int32_t level;
    void (*end)();
    bool promoted;
  };
  const Case cases[] = {{3, &LevelsManager::PerformLevelSucceed, true},
                        {3, &LevelsManager::PerformLevelFailed, false},
                        {2, &LevelsManager::PerformLevelSucceed, false}};
  StartUp();
  for (const Case& c : cases) {
    LevelsManager::SetCurrentLevelIndex(c.level);
    Orvane::Events::RequestReset();
    Play();
    journal.clear();
    c.end();
    const std::vector<std::string> seen = Only({"enter Finish", "PublisherAggressivePromotionEnabled"});
    if (c.promoted) {
      EXPECT_EQ(seen, (std::vector<std::string>{"enter Finish", "PublisherAggressivePromotionEnabled"})) << c.level;
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{"enter Finish"})) << c.level;
    }
    Global().ChangeState<GlobalStateMachine::Menu>();
  }
}

TEST_F(LevelsManagerTest, TheDebuggingSetterTakesEffectAtTheNextResetAndStoresNothing) {
  StartUp();
  Orvane::Events::RequestReset();
  LevelsManager::SetCurrentLevelIndex(9);
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 1);
  Orvane::Events::RequestReset();
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 9);
  EXPECT_FALSE(StorageManager::HasKey("values.level"));
  EXPECT_FLOAT_EQ(LevelsManager::GetCurrentLevelProgress(), 0.0f);
}

TEST_F(LevelsManagerTest, ALastLevelNumberFromTheStoreDoesNotOverflow) {
  StorageManager::SetInt("values.level", std::numeric_limits<std::int32_t>::max());
  StorageManager::Save();
  StartUp();
  Orvane::Events::RequestReset();
  Play();
  LevelsManager::PerformLevelSucceed();
  EXPECT_EQ(LevelsManager::GetCurrentSavedLevelIndex(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace flowtest
