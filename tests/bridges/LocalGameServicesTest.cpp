// Game services on the desktop: the local account and its leaderboards and achievements in
// SQLite, through the game-services facade, surviving a restart; a damaged store is moved aside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridges/services/LocalGameServices.h"
#include "bridges/services/ScoresView.h"
#include "engine/core/Paths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/Events.h"
#include "framework/resources/ContentStore.h"
#include "framework/services/Internet.h"
#include "framework/services/Services.h"

namespace {

using Orvane::Services;
using Orvane::Bridges::LocalGameServices;

// Exercises the Services facade with the local implementation installed behind it and a database
// in a temporary data folder. Reports go in through the facade or a game event, their outcomes are
// collected in results, and the stored rows are read back directly from LocalGameServices. The
// store is opened on first use, which lets tests place a damaged file beforehand or check that no
// file appeared. Paths and services are global, so each fixture sets them up again and closes the
// store at its end.
class LocalServices : public ::testing::Test {
 protected:
  LocalServices() {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content" / "Settings");
    std::ofstream(root / "content" / "Settings" / "settings.yaml")
        << "services:\n  leaderboards: [board.levels]\n  achievements: [first.win]\n";
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetDataDirectory(root / "data");
    Orvane::ContentStore::Reset();
    Services::EnsureInitialized();
    LocalGameServices::Install();
  }
  ~LocalServices() override {
    // The store is closed before its folder is deleted, so the next test does not go on with an
    // open handle to a removed file.
    LocalGameServices::Close();
    std::filesystem::remove_all(root);
  }
  // The returned callback points into this fixture and appends outcomes in the order they arrive.
  Services::ServicesDelegate Record() {
    return [this](Services::Result r) { results.push_back(r); };
  }

  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-local-" + std::to_string(::getpid()));
  engine::World world;
  std::vector<Services::Result> results;
};

// The event reports 3 and the direct call 2 to the same board, index 0 in the settings, and 3 must
// remain. The event takes no callback, so results holds just the three direct calls. For the
// achievement, 20 after 40 succeeds but leaves 40 stored.
TEST_F(LocalServices, ReportsAreKeptAcrossARestartAndTheBestScoreLeads) {
  Orvane::Events::LevelSucceed.Call(3, 0);  // each finished level reports its number
  Services::UpdateLeaderboard(0, 2, Record());
  Services::UpdateAchievement("first.win", 40.0f, Record());
  Services::UpdateAchievement("first.win", 20.0f, Record());  // progress never goes back
  EXPECT_EQ(results, std::vector<Services::Result>(3, Services::Result::Succeed));
  EXPECT_TRUE(Services::isServicesConnected);
  // After closing, the reads below have to come from the file rather than from memory.
  LocalGameServices::Close();  // a restart
  const auto scores = LocalGameServices::Leaderboard("board.levels");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].player, "Player");
  EXPECT_EQ(scores[0].value, 3);
  const auto achievements = LocalGameServices::Achievements();
  ASSERT_EQ(achievements.size(), 1u);
  EXPECT_EQ(achievements[0].percent, 40.0);
  EXPECT_EQ(Services::GetPlayerName(), "Player");
}

TEST_F(LocalServices, OfflineTheLeaderboardFailsAndNothingIsStored) {
  Orvane::Internet::reachabilityCheck = [] { return Orvane::Internet::Reachability::NotReachable; };
  Services::UpdateLeaderboard(0, 9, Record());
  // The check is static, so it is put back at once to keep later tests online.
  Orvane::Internet::reachabilityCheck = nullptr;
  EXPECT_EQ(results, std::vector<Services::Result>{Services::Result::Failed});
  EXPECT_FALSE(std::filesystem::exists(LocalGameServices::FilePath()));
}

TEST_F(LocalServices, ADamagedStoreIsMovedAsideAndANewOneStarted) {
  std::filesystem::create_directories(root / "data");
  // Written after the fixture has installed the services, which works because nothing has opened
  // the store yet. The report below is the first use and has to succeed despite the bad file.
  std::ofstream(LocalGameServices::FilePath()) << "this is not a database, it is a note";
  Services::UpdateLeaderboard(0, 5, Record());
  EXPECT_EQ(results, std::vector<Services::Result>{Services::Result::Succeed});
  int aside = 0;
  // Counts names by their prefix, as the rest of the name varies and the new store lies in the
  // same folder.
  for (const auto& entry : std::filesystem::directory_iterator(root / "data"))
    aside += entry.path().filename().string().rfind("services.db.corrupt-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(LocalGameServices::Leaderboard("board.levels").size(), 1u);
}

TEST_F(LocalServices, ShowingLeaderboardsConnectsAndOpensTheView) {
  Services::social.showLeaderboards += [this] { Orvane::Bridges::ScoresView::Show(world); };
  Services::ShowLeaderboards();
  EXPECT_TRUE(Orvane::Bridges::ScoresView::IsShown(world));
  Orvane::Bridges::ScoresView::Close(world);
  EXPECT_FALSE(Orvane::Bridges::ScoresView::IsShown(world));
}

// The menu's Scores and Privacy buttons sit below a notch: inside the screen's safe area.
TEST_F(LocalServices, TheMenuButtonsStayInsideTheSafeArea) {
  world.input().SetScreen(1080, 1920, 160.0f);
  // The y axis runs upwards: the area starts at 60 and is 1740 high, so its top is 1800, which
  // leaves 120 of the 1920 pixels above it.
  world.input().SetSafeArea({0, 60, 1080, 1740});  // 120 pixels of notch above, 60 of bar below
  Orvane::Bridges::ScoresView::SetMenuButtonsVisible(world, true);
  world.RunFrame(1.0f / 60.0f);
  int checked = 0;
  // Walks the whole tree with a stack of its own, since the buttons may sit at any depth below the
  // roots.
  std::vector<engine::Transform*> open(world.roots().begin(), world.roots().end());
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    for (int i = 0; i < t->childCount(); ++i) open.push_back(&t->GetChild(i));
    if (t->gameObject().name() != "Scores" && t->gameObject().name() != "Privacy") continue;
    engine::Vector3 corners[4];
    static_cast<engine::RectTransform*>(t)->GetWorldCorners(corners);
    // Corner 1 is the top left and corner 0 the bottom left; the small margin allows for rounding
    // in the layout.
    EXPECT_LE(corners[1].y, 1800.0f + 0.01f) << t->gameObject().name();  // its top, below the notch
    EXPECT_GE(corners[0].x, 0.0f) << t->gameObject().name();
    ++checked;
  }
  // Without this count the test would pass if neither button were found.
  EXPECT_EQ(checked, 2);
  Orvane::Bridges::ScoresView::SetMenuButtonsVisible(world, false);
}

}  // namespace
