// The publisher's SDK on the desktop: placeholder adverts that close themselves or by their
// button and report shown / rewarded, the banner following the ad switch, analytics lines, and
// the privacy consent dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridges/publisher/AnalyticsLog.h"
#include "bridges/publisher/ConsentDialog.h"
#include "bridges/publisher/PlaceholderAdverts.h"
#include "bridges/publisher/PublisherBridge.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Analytics.h"
#include "framework/services/Banner.h"
#include "framework/services/Incentivized.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Permissions.h"

namespace {

using Orvane::Bridges::ConsentDialog;
using Orvane::Bridges::PlaceholderAdverts;

// Plays the game's side of the publisher integration: tests fire game events or call the advert,
// banner and permission facades, then look at what the placeholders show in the world and what
// reaches the log. The constructor installs the bridge with its options, initializes the facades
// and then announces that the application has loaded, so subscribers added up to then hear it.
// Time passes only through Run, at 60 frames a second, and Click feeds pointer events into the
// same world. The data folder starts empty, so no consent is stored unless the options supply an
// answer.
class PublisherBridge : public ::testing::Test {
 protected:
  explicit PublisherBridge(Orvane::Bridges::PublisherOptions options = {}) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content" / "Settings");
    std::ofstream(root / "content" / "Settings" / "settings.yaml") << "data:\n  index: idx.runner\n";
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetDataDirectory(root / "data");
    Orvane::ContentStore::Reset();
    // Set here for derived fixtures too, so that an advert lasts 60 frames whatever options they
    // pass.
    options.advertSeconds = 1.0f;
    Orvane::Bridges::PublisherBridge::Install(options);
    Orvane::Ad::EnsureInitialized();
    Orvane::Banner::EnsureInitialized();
    Orvane::Analytics::EnsureInitialized();
    Orvane::Events::ApplicationLoaded.Call();
  }
  ~PublisherBridge() override { std::filesystem::remove_all(root); }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(1.0f / 60.0f);
  }
  // A click at canvas point (x, y) of the 1080 x 1920 reference screen.
  void Click(float x, float y) {
    // Press and release go into separate frames, so the interface handles one before it sees the
    // other.
    world.input().Push({engine::PointerEvent::Kind::Down, {x, y}});
    Run(1);
    world.input().Push({engine::PointerEvent::Kind::Up, {x, y}});
    Run(1);
  }

  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-publisher-" + std::to_string(::getpid()));
  engine::World world;
};

TEST_F(PublisherBridge, NoInterstitialCoversTheGameBeforeALevelHasFinished) {
  int completions = 0;
  // A refusal both returns false and runs the callback, exactly once. A caller that continues from
  // its callback must therefore not continue on false as well.
  EXPECT_FALSE(Orvane::Interstitial::Show("ad_interstitial_level_finished", [&] { ++completions; }));
  EXPECT_FALSE(PlaceholderAdverts::IsFullScreenShown(world));
  EXPECT_EQ(completions, 1) << "the caller goes on at once";
}

TEST_F(PublisherBridge, AnInterstitialPlaceholderClosesItselfAfterItsTimeThenCompletes) {
  int completions = 0;
  // A finished level is what lets an interstitial appear; without this event the call below would
  // be refused, as in the test before.
  Orvane::Events::LevelFinished.Call(1);
  EXPECT_TRUE(Orvane::Interstitial::Show("level_finished", [&] { ++completions; }));
  EXPECT_TRUE(PlaceholderAdverts::IsFullScreenShown(world));
  EXPECT_FALSE(Orvane::Interstitial::Show("again", nullptr)) << "one full-screen advert at a time";
  EXPECT_FALSE(Orvane::Interstitial::IsAvailable("level_finished"));  // not installed on purpose
  // 30 frames are half a second, so the advert is still up; the 40 that follow bring it to 70,
  // about 1.17 seconds.
  Run(30);
  EXPECT_EQ(completions, 0);
  Run(40);  // past one second
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(PlaceholderAdverts::IsFullScreenShown(world));
}

struct RewardedCase {
  const char* name;
  bool clickClose;  // the user skips it
  bool expectRewarded;
};

class RewardedPlaceholder : public PublisherBridge, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedPlaceholder, RewardsOnlyWhenWatchedToTheEnd) {
  // Keeps every call of the callback, so being told twice would fail the comparison just as a
  // wrong value would.
  std::vector<bool> closed;
  ASSERT_TRUE(Orvane::Incentivized::IsAvailable("revive"));
  Orvane::Incentivized::Show("revive", [&](bool rewarded) { closed.push_back(rewarded); });
  EXPECT_FALSE(Orvane::Incentivized::IsAvailable("revive")) << "busy while one is up";
  Run(2);
  if (GetParam().clickClose) {
    // The canvas is 1920 high with y running upwards, so its centre is 960 and the button is at
    // 440.
    Click(540, 960 - 520);  // the Skip button, below the card's centre
  } else {
    // Together with the two frames above this makes 72, past the 60 that the advert lasts.
    Run(70);
  }
  EXPECT_EQ(closed, std::vector<bool>{GetParam().expectRewarded});
  EXPECT_FALSE(PlaceholderAdverts::IsFullScreenShown(world));
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedPlaceholder,
                         ::testing::Values(RewardedCase{"Watched", false, true}, RewardedCase{"Skipped", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PublisherBridge, TheBannerFollowsTheAdSwitchAndCanBeClosed) {
  Orvane::Banner::Show();
  EXPECT_TRUE(PlaceholderAdverts::IsBannerShown(world));
  Orvane::Ad::ToggleState();  // off: AdDisabled hides it
  EXPECT_FALSE(PlaceholderAdverts::IsBannerShown(world));
  // Asking for the banner while adverts are off shows nothing, but once they are switched on it
  // appears without another request.
  Orvane::Banner::Show();
  EXPECT_FALSE(PlaceholderAdverts::IsBannerShown(world));
  Orvane::Ad::ToggleState();  // on again: AdEnabled shows it
  EXPECT_TRUE(PlaceholderAdverts::IsBannerShown(world));
  // A frame passes before the click so that the banner shown just now has been laid out. The click
  // then lands at (1000, 80), in the bottom right corner.
  Run(1);
  Click(1080 - 80, 80);  // its close button at the right end of the strip
  EXPECT_FALSE(PlaceholderAdverts::IsBannerShown(world));
}

// Five events give three lines, since LevelFinished and StageFinished add none. The item's
// category goes into the custom object while its name stays at the top level.
TEST_F(PublisherBridge, AnalyticsAreOneJsonLinePerCallAndFinishedEventsWriteNothing) {
  Orvane::Events::LevelStarted.Call(3);
  Orvane::Events::LevelFinished.Call(3);
  Orvane::Events::StageFinished.Call(3, 1);
  Orvane::Events::LevelSucceed.Call(3, 0);
  Orvane::Events::ItemUnlocked.Call(Orvane::ItemData{"skins", "red", 2});
  std::ifstream in(Orvane::Bridges::AnalyticsLog::FilePath());
  std::vector<nlohmann::json> lines;
  // A line that is not valid JSON makes parse throw, which fails the test. The bridge is still
  // running here, so its lines must already have reached the file.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Stops the test on a wrong count, before the lines are indexed.
  ASSERT_EQ(lines.size(), 3u);
  for (const nlohmann::json& line : lines) EXPECT_TRUE(line.contains("time"));
  EXPECT_EQ(lines[0]["event"], "levelStarted");
  EXPECT_EQ(lines[0]["level"], 3);
  EXPECT_EQ(lines[1]["event"], "levelCompleted");
  EXPECT_EQ(lines[1]["score"], 0);
  EXPECT_EQ(lines[2]["event"], "itemGained");
  EXPECT_EQ(lines[2]["item"], "red");
  EXPECT_EQ(lines[2]["custom"]["type"], "skins");
}

TEST_F(PublisherBridge, TheConsentDialogAsksAtStartStoresTheAnswerAndCanBeReopened) {
  std::vector<std::string> journal;
  Orvane::Events::PrivacyAccepted +=
      Orvane::Event<>::Subscriber::FromClosure([&] { journal.push_back("accepted"); });
  // No answer is different from a refusal: the optional is empty here and would hold false after
  // declining.
  EXPECT_FALSE(ConsentDialog::StoredAnswer().has_value());
  Orvane::Events::ApplicationStarted.Call();
  ASSERT_TRUE(ConsentDialog::IsShown(world));
  Run(1);
  // The box is centred on 960, so its bottom edge is at 510 and the click lands at y 780.
  Click(540, 960 - 450 + 270);  // Accept: 270 above the 900-high box's bottom edge
  EXPECT_FALSE(ConsentDialog::IsShown(world));
  EXPECT_EQ(ConsentDialog::StoredAnswer(), true);
  EXPECT_EQ(journal, std::vector<std::string>{"accepted"});
  EXPECT_TRUE(Orvane::Permissions::IsPrivacySettingsAvailable());
  // Reopening also clears the stored answer, so until the player chooses again the state is the
  // same as on a first start.
  Orvane::Permissions::ShowPrivacySettings();  // reopened: asked again
  EXPECT_TRUE(ConsentDialog::IsShown(world));
  EXPECT_FALSE(ConsentDialog::StoredAnswer().has_value());
}

class AnsweredInAdvance : public PublisherBridge {
 protected:
  AnsweredInAdvance() : PublisherBridge(Options()) {}
  // Static because it runs before the base class is constructed, when no member may be used yet.
  static Orvane::Bridges::PublisherOptions Options() {
    Orvane::Bridges::PublisherOptions options;
    // An explicit false counts as an answer; left unset, the dialog would ask at start.
    options.consent = false;
    return options;
  }
};

TEST_F(AnsweredInAdvance, TheCommandLinesAnswerIsStoredAndNothingIsShown) {
  EXPECT_EQ(ConsentDialog::StoredAnswer(), false);
  // The same event opens the dialog in the test above, so the stored answer is what holds it back.
  Orvane::Events::ApplicationStarted.Call();
  EXPECT_FALSE(ConsentDialog::IsShown(world));
}

// With no answer stored, LevelStarted does write a line, as the analytics test shows. Here the
// stored false keeps the log file from being created at all.
TEST_F(AnsweredInAdvance, APlayerWhoDeclinedIsNotTracked) {
  Orvane::Events::LevelStarted.Call(1);
  EXPECT_FALSE(std::filesystem::exists(Orvane::Bridges::AnalyticsLog::FilePath()));
}

}  // namespace
