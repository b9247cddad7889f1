// The device switches: stored states with the settings' defaults, the events each change raises,
// availability overrides, and the application's pause and resume of music.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/NativePlugin.h"
#include "framework/resources/Times.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/AudioManager.h"
#include "framework/services/Gyroscope.h"
#include "framework/services/Internet.h"
#include "framework/services/Music.h"
#include "framework/services/Sound.h"
#include "framework/services/Vibration.h"
#include "tests/framework/services/ServicesFixture.h"

namespace servicestest {
namespace {

using Orvane::Events;
using Orvane::Gyroscope;
using Orvane::Internet;
using Orvane::Music;
using Orvane::Sound;
using Orvane::Vibration;
using Orvane::Managers::StorageManager;

// Every switch event raised, in order.
class Journal {
 public:
  // Tests build the journal after Load(), so what loading itself raises stays out of the recorded
  // list.
  Journal() {
    Track(Events::MusicEnabled, "MusicEnabled");
    Track(Events::MusicDisabled, "MusicDisabled");
    Track(Events::MusicPaused, "MusicPaused");
    Track(Events::MusicResumed, "MusicResumed");
    Track(Events::MusicStopped, "MusicStopped");
    Track(Events::SoundEnabled, "SoundEnabled");
    Track(Events::SoundDisabled, "SoundDisabled");
    Track(Events::VibrationEnabled, "VibrationEnabled");
    Track(Events::VibrationDisabled, "VibrationDisabled");
    Track(Events::VibrationStateChanged, "VibrationStateChanged");
    Track(Events::GyroscopeEnabled, "GyroscopeEnabled");
    Track(Events::GyroscopeDisabled, "GyroscopeDisabled");
    Track(Events::GyroscopeStateChanged, "GyroscopeStateChanged");
  }
  std::vector<std::string> names;

 private:
  void Track(Orvane::Event<>& event, std::string name) {
    // The closure takes its own copy of name, because the parameter is gone when Track returns,
    // and reaches the list through this.
    event += Orvane::Event<>::Subscriber::FromClosure([this, name] { names.push_back(name); });
  }
};

// Initialises every switch and raises ApplicationLoaded, as the start-up does.
void Load() {
  // Stored values, availability overrides and native plugins have to be in place before this runs,
  // because the starting states asserted by the tests are settled in here.
  Music::EnsureInitialized();
  Sound::EnsureInitialized();
  Vibration::EnsureInitialized();
  Gyroscope::EnsureInitialized();
  Orvane::Managers::AudioManager::EnsureInitialized();
  Events::ApplicationLoaded.Call();
}

bool AvailableForTest() { return true; }
bool UnavailableForTest() { return false; }

// One row: the suffix of the test's name, the flags written into the settings record, and the
// states music and sound must have after Load().
struct DefaultCase {
  const char* name;
  Defaults defaults;
  Music::State music;
  Sound::State sound;
};

class SwitchDefaults : public ServicesFixture, public ::testing::WithParamInterface<DefaultCase> {
 protected:
  // GetParam() is static in GoogleTest, so it can be read before the parameter base is
  // constructed. The flags must go in here because the fixture's constructor writes the settings
  // file from them.
  SwitchDefaults() : ServicesFixture(GetParam().defaults) {}
};

TEST_P(SwitchDefaults, AbsentKeysUseTheSettingsDefaultAndWriteNothing) {
  Load();
  EXPECT_EQ(Music::state, GetParam().music);
  EXPECT_EQ(Sound::state, GetParam().sound);
  // A default that got stored would count as a stored state on the next run and win over the
  // settings record from then on.
  for (const char* key : {"states.music", "states.sound", "states.vibration", "states.gyroscope"})
    EXPECT_FALSE(StorageManager::HasKey(key)) << key;
  EXPECT_EQ(Gyroscope::state, Gyroscope::State::Enabled);  // no stored value: Enabled
}

// The row {true, false, true} turns music on and sound off, which shows that each switch reads its
// own flag. The closing lambda names the tests after the rows; GoogleTest needs these names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchDefaults,
    ::testing::Values(DefaultCase{"BothOn", {true, true, true}, Music::State::Enabled, Sound::State::Enabled},
                      DefaultCase{"BothOff", {false, false, false}, Music::State::Disabled, Sound::State::Disabled},
                      DefaultCase{"MusicOnly", {true, false, true}, Music::State::Enabled, Sound::State::Disabled}),
    [](const ::testing::TestParamInfo<DefaultCase>& param) { return std::string(param.param.name); });

TEST_F(ServicesFixture, StoredStatesWinOverTheDefaults) {
  // Stored states are integers: 1 is Disabled and 0 is Enabled. The fixture's flags are all true
  // here, so a Disabled result can come from storage alone.
  StorageManager::SetInt("states.music", 1);
  StorageManager::SetInt("states.sound", 1);
  StorageManager::SetInt("states.gyroscope", 1);
  StorageManager::Save();
  Load();
  EXPECT_EQ(Music::state, Music::State::Disabled);
  EXPECT_EQ(Sound::state, Sound::State::Disabled);
  EXPECT_EQ(Gyroscope::state, Gyroscope::State::Disabled);
}

TEST_F(ServicesFixture, UnavailableMusicStartsDisabledForThisRunOnly) {
  // Set before Load(), which picks the starting state. The music flag is on and nothing is stored,
  // so the override is what disables music, and with no key written it leaves no trace for a later
  // run.
  Music::isAvailable = &UnavailableForTest;
  Load();
  EXPECT_EQ(Music::state, Music::State::Disabled);
  EXPECT_FALSE(StorageManager::HasKey("states.music"));
}

TEST_F(ServicesFixture, MusicChangesSaveAndRaiseTheirEvents) {
  Load();
  Journal journal;
  // Switching music off raises two events, first the one for the switch and then the one for
  // playback.
  EXPECT_EQ(Music::ToggleState(), Music::State::Disabled);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"MusicDisabled", "MusicStopped"}));
  // A second Prefs object reads the file itself, so it sees values that were written out and not
  // those held in memory by the storage manager. The fallback -1 tells a missing key from 0, which
  // means Enabled.
  engine::Prefs reader(StorageManager::FilePath());  // saved, not just pending
  EXPECT_EQ(reader.GetInt("states.music", -1), 1);

  journal.names.clear();
  EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);
  EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);  // same: nothing
  // Leaving Paused for Enabled raises MusicResumed, while leaving Disabled raises MusicEnabled.
  // The five calls here therefore give three events: enable, a repeat that is ignored, pause, and
  // resume.
  EXPECT_EQ(Music::ChangeState(Music::State::Paused), Music::State::Paused);
  EXPECT_EQ(StorageManager::GetInt("states.music", -1), 0);  // Paused is never stored
  EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);  // resumes
  EXPECT_EQ(journal.names, (std::vector<std::string>{"MusicEnabled", "MusicPaused", "MusicResumed"}));
}

TEST_F(ServicesFixture, SoundChangesSaveAndRaiseOnlyTheirEvents) {
  Load();
  Journal journal;
  // Sound has one event for each direction; unlike music, switching it off raises no separate stop
  // event.
  EXPECT_EQ(Sound::ToggleState(), Sound::State::Disabled);
  EXPECT_EQ(StorageManager::GetInt("states.sound", -1), 1);
  EXPECT_EQ(Sound::ChangeState(Sound::State::Disabled), Sound::State::Disabled);
  EXPECT_EQ(Sound::ChangeState(Sound::State::Enabled), Sound::State::Enabled);
  EXPECT_EQ(StorageManager::GetInt("states.sound", -1), 0);
  // The stored value stays at the 0 written by the preceding change, and the journal gains no
  // second SoundDisabled, so SetState affects the current run alone.
  Sound::SetState(Sound::State::Disabled);  // no save, no event
  EXPECT_EQ(StorageManager::GetInt("states.sound", -1), 0);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"SoundDisabled", "SoundEnabled"}));
}

TEST_F(ServicesFixture, ApplicationPauseWithAudioPausesMusicAndResumeResumesIt) {
  Load();
  Journal journal;
  // The argument says whether audio is to pause too: false leaves music Enabled and adds nothing
  // to the journal.
  Events::ApplicationPaused.Call(false);
  EXPECT_EQ(Music::state, Music::State::Enabled);
  Events::ApplicationPaused.Call(true);
  EXPECT_EQ(Music::state, Music::State::Paused);
  Events::ApplicationResumed.Call();
  EXPECT_EQ(Music::state, Music::State::Enabled);
  // Starting announces the switches that are on, although neither state changes here: MusicEnabled
  // and SoundEnabled follow the resume. The gyroscope is Enabled by default too, yet adds no
  // event.
  Events::ApplicationStarted.Call();
  EXPECT_EQ(journal.names,
            (std::vector<std::string>{"MusicPaused", "MusicResumed", "MusicEnabled", "SoundEnabled"}));
}

TEST_F(ServicesFixture, VibrationWithoutABridgeIsUnavailableDisabledAndSilent) {
  // 0 asks for Enabled, so the Disabled result below comes from the absent bridge. As the stored 0
  // survives, the player's choice is still there for a run in which vibration is available.
  StorageManager::SetInt("states.vibration", 0);
  StorageManager::Save();
  Load();
  EXPECT_FALSE(Vibration::IsAvailable());
  EXPECT_EQ(Vibration::state, Vibration::State::Disabled);
  EXPECT_EQ(StorageManager::GetInt("states.vibration", -1), 0);  // the override is not stored
  Vibration::Vibrate(Vibration::Style::Heavy);  // nothing installed: nothing happens
}

// A free function has no object to keep its results in, so the recorded styles live at namespace
// scope.
std::vector<Vibration::Style> vibrated;
void RecordVibration(Vibration::Style style) { vibrated.push_back(style); }

TEST_F(ServicesFixture, VibrationTogglesRaiseTheSpecificEventThenTheGeneralOne) {
  // Without this override vibration would start Disabled, as in the test above, and the Medium
  // request would be dropped.
  Vibration::isAvailable = &AvailableForTest;
  Vibration::vibrate = &RecordVibration;
  Load();
  EXPECT_EQ(Vibration::state, Vibration::State::Enabled);
  Vibration::Vibrate(Vibration::Style::Medium);
  Journal journal;
  EXPECT_EQ(Vibration::ChangeState(Vibration::State::Enabled), Vibration::State::Enabled);  // nothing
  // Asking for the state already held writes no key, so a missing key still means that the
  // settings default applies.
  EXPECT_FALSE(StorageManager::HasKey("states.vibration"));
  EXPECT_EQ(Vibration::ToggleState(), Vibration::State::Disabled);
  Vibration::Vibrate(Vibration::Style::Heavy);  // disabled: dropped
  EXPECT_EQ(Vibration::ChangeState(Vibration::State::Enabled), Vibration::State::Enabled);
  EXPECT_EQ(StorageManager::GetInt("states.vibration", -1), 0);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"VibrationDisabled", "VibrationStateChanged",
                                                      "VibrationEnabled", "VibrationStateChanged"}));
  EXPECT_EQ(vibrated, (std::vector<Vibration::Style>{Vibration::Style::Medium}));
}

std::vector<std::int32_t> nativeVibrations;
// Answers for the vibration class and gives an empty result to any other. In {true, true} the
// second value is the answer that IsAvailable() returns. std::get throws if the argument is not a
// 32-bit integer, so the style has to arrive as one.
Orvane::Native::Result FakePlugin(std::string_view className, std::string_view method,
                                  std::span<const Orvane::Native::Value> arguments) {
  if (className != Orvane::Native::Vibration::className) return {};
  if (method == Orvane::Native::Vibration::isAvailable) return {true, true};
  if (method == Orvane::Native::Vibration::vibrate) nativeVibrations.push_back(std::get<std::int32_t>(arguments[0]));
  return {true, {}};
}

TEST_F(ServicesFixture, TheNativeBridgeDropsRequestsCloserThanTwentyMilliseconds) {
  Orvane::Native::NativePlugin::Install(&FakePlugin);
  Load();
  EXPECT_TRUE(Vibration::IsAvailable());
  Vibration::Vibrate(Vibration::Style::Heavy);
  Vibration::Vibrate(Vibration::Style::Light);  // well within 20 ms of the first
  // Styles reach the plugin as integers: Heavy is 2 and Medium is 1. The Light request leaves no
  // entry because it came too soon.
  EXPECT_EQ(nativeVibrations, (std::vector<std::int32_t>{2}));
  // Read after both requests, so waiting 21 ms from here passes the 20 ms limit whichever of the
  // two the interval is counted from.
  const std::int64_t sent = Orvane::Times::NowMilliseconds();
  while (Orvane::Times::NowMilliseconds() - sent < Vibration::minimumIntervalMilliseconds + 1) {
  }
  Vibration::Vibrate(Vibration::Style::Medium);
  EXPECT_EQ(nativeVibrations, (std::vector<std::int32_t>{2, 1}));
  // The plugin is shared by the whole process, so it is taken out again before another test can
  // meet it.
  Orvane::Native::NativePlugin::Install(nullptr);
}

// No axis is zero, so a zero rotation can come from the switch and not from the reading.
engine::Vector3 Turning() { return {0.5f, 1.0f, -2.0f}; }

TEST_F(ServicesFixture, GyroscopeRotationIsZeroWhileDisabledEvenWhenTurning) {
  Gyroscope::rotationRate = &Turning;
  Load();
  // Unlike music and vibration, an unavailable gyroscope is not forced to Disabled: it stays
  // Enabled and passes the installed rate through.
  EXPECT_FALSE(Gyroscope::IsAvailable());  // no sensor bridge on the desktop
  EXPECT_EQ(Gyroscope::GetRotation(), Turning());
  Journal journal;
  EXPECT_EQ(Gyroscope::ToggleState(), Gyroscope::State::Disabled);
  EXPECT_EQ(Gyroscope::GetRotation(), engine::Vector3());
  EXPECT_EQ(StorageManager::GetInt("states.gyroscope", -1), 1);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"GyroscopeDisabled", "GyroscopeStateChanged"}));
}

Orvane::Native::Result MusicRefused(std::string_view className, std::string_view method,
                                    std::span<const Orvane::Native::Value>) {
  if (className == Orvane::Native::Music::className && method == Orvane::Native::Music::isAvailable)
    return {true, false};
  return {};
}

TEST_F(ServicesFixture, TheNativePluginDecidesWhetherMusicIsAvailable) {
  // Storage asks for Enabled, so the Disabled state below is the plugin's doing, and the stored 0
  // is left as it was.
  StorageManager::SetInt("states.music", 0);
  StorageManager::Save();
  Orvane::Native::NativePlugin::Install(&MusicRefused);
  Load();
  EXPECT_FALSE(Music::IsAvailable());
  EXPECT_EQ(Music::state, Music::State::Disabled);
  EXPECT_EQ(StorageManager::GetInt("states.music", -1), 0);
  Orvane::Native::NativePlugin::Install(nullptr);
}

Internet::Reachability Offline() { return Internet::Reachability::NotReachable; }

// Uses no fixture, since the check needs neither settings nor storage. With no check installed the
// answer is a local network connection; setting the pointer back to null restores that for later
// tests.
TEST(Internet, ReachableByDefaultAndThroughAnInstalledCheck) {
  EXPECT_EQ(Internet::GetReachability(), Internet::Reachability::ViaLocalAreaNetwork);
  EXPECT_TRUE(Internet::IsReachable());
  Internet::reachabilityCheck = &Offline;
  EXPECT_FALSE(Internet::IsReachable());
  Internet::reachabilityCheck = nullptr;
}

}  // namespace
}  // namespace servicestest
