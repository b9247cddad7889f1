// The game's policies: the interstitial request between levels (the rateLevel rule, the first
// reset), the buzz that confirms vibration, and the main theme's low-pass, which does nothing
// without a main-theme clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "framework/services/AudioAssets.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Vibration.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/managers/AdManager.h"
#include "game/presentation/managers/MusicManager.h"
#include "game/presentation/managers/VibrationManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using Orvane::Application::Events;
using Orvane::Application::Managers::AdManager;
using Orvane::Application::Managers::LevelsManager;
using Orvane::Application::Managers::MusicManager;
using Orvane::Application::Managers::VibrationManager;

// At namespace scope because the handler that fills it captures nothing; it outlives each test, so
// the fixture empties it before adding the handler.
std::vector<std::string> requests;

class Policies : public flowtest::FlowFixture {
 protected:
  Policies() {
    requests.clear();
    // Records the tag alone and leaves the completion uncalled, so a test sees that an
    // interstitial was asked for without one being shown.
    Orvane::Interstitial::show += [](const std::string& tag, const Orvane::Interstitial::Completion&) {
      requests.push_back(tag);
      return false;
    };
  }
};

TEST_F(Policies, AnInterstitialIsAskedForAfterEveryLevelButTheRateLevel) {
  // The content's application asset has rateLevel 3. AdManager comes before LevelsManager, as in
  // the initialisation table, so it sees the level just played.
  MakeMachines();
  AdManager::EnsureInitialized();
  LevelsManager::EnsureInitialized();
  Events::RequestReset();
  EXPECT_EQ(requests, std::vector<std::string>{"ad_interstitial_level_finished"}) << "the first reset asks too";
  struct Row {
    int level;
    const char* outcome;
    bool asks;
  };
  // Level 3 equals the rateLevel, so it asks for nothing whether failed or succeeded, while its
  // neighbours 2 and 4 do ask. With "none" neither Perform call below is made, and the reset alone
  // must still ask.
  const Row rows[] = {
      {1, "succeeded", true}, {2, "failed", true}, {3, "failed", false},
      {3, "succeeded", false}, {4, "failed", true}, {5, "none", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.level) + " " + row.outcome);
    // The new index is checked only after a reset. That reset may itself ask for an advert on
    // behalf of the previous row's level, which is why the list is cleared again just before the
    // reset that counts.
    LevelsManager::SetCurrentLevelIndex(row.level);
    Events::RequestReset();  // the level is now row.level
    ASSERT_EQ(LevelsManager::GetCurrentLevelIndex(), row.level);
    if (std::string(row.outcome) == "failed") LevelsManager::PerformLevelFailed();
    if (std::string(row.outcome) == "succeeded") LevelsManager::PerformLevelSucceed();
    requests.clear();
    Events::RequestReset();
    EXPECT_EQ(requests.size(), row.asks ? 1u : 0u);
  }
}

TEST_F(Policies, SwitchingVibrationOnBuzzesOnceHeavilyAndOffNotAtAll) {
  // Static so that the captureless lambda can reach it, and cleared because a static keeps its
  // contents if the test runs again in the same process.
  static std::vector<Orvane::Vibration::Style> buzzes;
  buzzes.clear();
  Orvane::Vibration::vibrate = [](Orvane::Vibration::Style style) { buzzes.push_back(style); };
  Orvane::Vibration::state = Orvane::Vibration::State::Enabled;
  VibrationManager::EnsureInitialized();
  Events::VibrationEnabled.Call();
  EXPECT_EQ(buzzes, std::vector<Orvane::Vibration::Style>{Orvane::Vibration::Style::Heavy});
  Events::VibrationDisabled.Call();
  // Still the one buzz from switching on: switching off added none.
  EXPECT_EQ(buzzes.size(), 1u);
}

// The content's mixer, with a music asset whose main theme has (or lacks) its clip.
class MainTheme : public flowtest::FlowFixture {
 protected:
  // Builds a small content tree in the test's data directory, points the engine at it, and only
  // then starts the machines and the music manager, so that they start with this asset.
  void UseMusicAsset(bool withClip) {
    const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DIR) / "content";
    const std::filesystem::path content = data.path() / "content";
    // Copying a directory creates only its last level, so content and content/Audio must both
    // exist first.
    std::filesystem::create_directories(content / "Audio");
    std::filesystem::copy(source / "Settings", content / "Settings");
    std::filesystem::copy(source / "Audio" / "Mixers", content / "Audio" / "Mixers");
    // Overwrites the copied asset, leaving the source tree alone. Without the clip the theme line
    // reads "mainTheme: {output: Main/Music}", so the output is set in both cases and only the
    // clip differs.
    std::ofstream(content / "Settings" / "settings.music.yaml", std::ios::trunc)
        << "class: Orvane.Application.Settings.Music\n"
        << "mainTheme: {" << (withClip ? "clip: Audio/Music/main_theme, " : "") << "output: Main/Music}\n"
        << "lowPassMenuValue: 900\nlowPassGameValue: 22000\n";
    engine::Paths::SetContentDirectory(content);
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    // The resets follow the change of directories, so that content is looked up afresh in the new
    // tree.
    Orvane::ContentStore::Reset();
    Orvane::Audio::AudioAssets::Reset();
    Orvane::Audio::AudioAssets::Install(Orvane::Templates::Assets());
    MakeMachines();
    MusicManager::EnsureInitialized();
  }
  static float Lowpass() {
    float value = -1.0f;
    Orvane::Audio::AudioAssets::FindMixer("Main")->GetFloat("lowpass", value);
    return value;
  }
};

TEST_F(MainTheme, WithoutAClipTheLowPassIsNeverTouched) {
  UseMusicAsset(false);
  ASSERT_FALSE(MusicManager::IsMainThemeAwailable());
  // Taken before any event, as the value to compare with. The 500 and 600 below differ from each
  // other and from the menu's 900, so a stray write would show which call made it.
  const float open = Lowpass();
  Events::ApplicationLoaded.Call();
  MusicManager::SetLowPass(500);
  MusicManager::TweenLowPass(0.0f, 600);
  EXPECT_EQ(Lowpass(), open);
  Events::MusicEnabled.Call();
  EXPECT_EQ(MusicManager::mainTheme(), nullptr) << "nothing plays";
}

TEST_F(MainTheme, WithAClipStartUpMuffles) {
  UseMusicAsset(true);
  ASSERT_TRUE(MusicManager::IsMainThemeAwailable());
  Events::ApplicationLoaded.Call();
  // The lowPassMenuValue written by the fixture, already in place when the event returns, with no
  // frame run in between.
  EXPECT_FLOAT_EQ(Lowpass(), 900.0f);
}

}  // namespace
