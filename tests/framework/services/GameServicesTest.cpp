// The game-services account: connecting, the memory of failed attempts, and score and
// achievement reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/services/Internet.h"
#include "framework/services/Services.h"
#include "tests/framework/services/PhoneServicesFixture.h"

namespace phonetest {
namespace {

using Orvane::Services;

// A social interface that answers authentication as told and records reports.
class GameServices : public PhoneServicesFixture {
 protected:
  GameServices() {
    Services::EnsureInitialized();
    // The answer is given before the handler returns, so tests can check results right after a
    // call. The flag is read on each attempt, which lets a test change the outcome midway.
    Services::social.authenticate += [this](Services::Answer answer) {
      ++attempts;
      answer(authenticates);
    };
    Services::social.reportScore += [this](const std::string& board, std::int64_t value, Services::Answer answer) {
      reports.push_back(board + "=" + std::to_string(value));
      answer(true);
    };
    Services::social.reportProgress += [this](const std::string& id, double percent, Services::Answer answer) {
      // The percentage is cut to a whole number to keep the journal short: 50.0 is recorded as
      // "50".
      reports.push_back(id + "=" + std::to_string(static_cast<int>(percent)));
      answer(true);
    };
    Services::social.showAchievements += [this] { reports.push_back("achievements screen"); };
  }
  // The check is static and would outlive the fixture, so it is cleared here.
  ~GameServices() override { Orvane::Internet::reachabilityCheck = nullptr; }

  Services::ServicesDelegate Record() {
    return [this](Services::Result r) { results.push_back(r); };
  }

  bool authenticates = true;
  int attempts = 0;
  std::vector<std::string> reports;
  std::vector<Services::Result> results;
};

// Being offline is not remembered as a failed attempt. The caller gets Failed, authentication is
// never asked for, and the disconnected flag stays clear so that later automatic attempts are not
// held back.
TEST_F(GameServices, OfflineLeaderboardReportsFailWithoutTouchingTheFlags) {
  Orvane::Internet::reachabilityCheck = [] { return Orvane::Internet::Reachability::NotReachable; };
  Services::UpdateLeaderboard(0, 12, Record());
  EXPECT_EQ(results, (std::vector<Services::Result>{Services::Result::Failed}));
  EXPECT_FALSE(Services::isServicesConnected);
  EXPECT_FALSE(Services::isServicesDisconnected);
  EXPECT_EQ(attempts, 0);
}

TEST_F(GameServices, AFailedAttemptStopsAutomaticOnesUntilTheUserAsks) {
  authenticates = false;
  std::vector<std::string> journal;
  Track(Orvane::Events::ServicesDisconnected, journal, "ServicesDisconnected");
  Track(Orvane::Events::ServicesConnectionStateChanged, journal, "changed");
  // The first report tries to connect, fails and sets the disconnected flag. The second sees that
  // flag and answers Failed at once, without authenticating.
  Services::UpdateAchievement("first.win", 50.0f, Record());
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(Services::isServicesDisconnected);
  Services::UpdateAchievement("first.win", 50.0f, Record());
  EXPECT_EQ(attempts, 1);  // no new attempt
  EXPECT_EQ(results, (std::vector<Services::Result>{Services::Result::Failed, Services::Result::Failed}));
  authenticates = true;
  Services::ShowAchievements();  // a manual attempt
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(Services::isServicesConnected);
  EXPECT_FALSE(Services::isServicesDisconnected);
  // The service's own handlers subscribed first: each answer changes the flags, then is heard.
  EXPECT_EQ(journal, (std::vector<std::string>{"changed", "ServicesDisconnected", "changed"}));
  // The two failed achievement reports are neither kept nor sent once the connection succeeds.
  EXPECT_EQ(reports, (std::vector<std::string>{"achievements screen"}));
}

TEST_F(GameServices, ReportsGoToTheConfiguredLeaderboardAndFullAchievements) {
  // Leaderboards are chosen by zero-based index into the settings list [board.levels,
  // board.coins], so 1 is board.coins. Index 7 lies past the end and fails without reaching the
  // report handler.
  Services::UpdateLeaderboard(1, 42, Record());
  // Without a percentage the achievement is reported as complete, which is 100.
  Services::UpdateAchievement("first.win", Record());
  Services::UpdateLeaderboard(7, 1, Record());  // no such leaderboard in the settings
  EXPECT_EQ(attempts, 1);                       // connected once, then reused
  EXPECT_EQ(reports, (std::vector<std::string>{"board.coins=42", "first.win=100"}));
  EXPECT_EQ(results, (std::vector<Services::Result>{Services::Result::Succeed, Services::Result::Succeed,
                                                    Services::Result::Failed}));
}

TEST_F(PhoneServicesFixture, WithoutASocialInterfaceConnectingFails) {
  std::vector<bool> answers;
  // With no authentication handler the callback must still be answered, exactly once and with
  // false, or a caller would wait for ever.
  Services::Connect([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(Services::isServicesDisconnected);
  // Disconnecting is not offered and throws, whereas asking for the player's name without a
  // connection gives an empty string.
  EXPECT_THROW(Services::Disconnect(), Orvane::Exceptions::NotImplemented);
  EXPECT_EQ(Services::GetPlayerName(), "");
}

}  // namespace
}  // namespace phonetest
