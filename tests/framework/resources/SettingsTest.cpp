/*
 * Follows settings from their files to typed objects: the main record, the tuning assets chosen by
 * their "class" key, and the remote parameters that overwrite them later. The plain tests hand
 * text straight to the YAML and JSON readers. The fixture's tests go through SettingsManager,
 * which loads everything on first use, so SetUp has to write the files and register the classes
 * before a test touches it. Log lines are gathered in one shared list, which a test clears before
 * it counts them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/resources/ResourceError.h"
#include "framework/kernel/Events.h"
#include "framework/resources/ApplicationSettings.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/Json.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/Yaml.h"

using Orvane::Managers::SettingsManager;
namespace S = Orvane::Settings;

namespace {

// A game-like subclass that replaces the framework's application asset.
class GameApplication : public S::SettingsClass<GameApplication, S::Application::Application> {
 public:
  // This text is what the "class" key of a file is matched with, what TypeName() returns, and what
  // a failed look-up prints.
  static constexpr std::string_view typeName = "Test.GameApplication";
  int rateLevel = 0;
  std::string title = "untitled";
  static void VisitOwnFields(engine::FieldVisitor& v, GameApplication& s) {
    S::Field(v, "rateLevel", s.rateLevel, Orvane::Attributes::RemoteParameter{});
    // Unlike rateLevel, the title carries no remote attribute. A remote set that names it is still
    // read into it, as the set with a bad title shows further down.
    v.Field("title", s.title);
  }
};

class Camera : public S::SettingsClass<Camera, S::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Test.Camera";
  float distance = 0;
  static void VisitOwnFields(engine::FieldVisitor& v, Camera& s) { v.Field("distance", s.distance); }
};

// Left out of testClasses and named by no file, so looking it up has to fail.
class Unregistered : public S::SettingsClass<Unregistered, S::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Test.Unregistered";
  static void VisitOwnFields(engine::FieldVisitor&, Unregistered&) {}
};

const S::SettingsClassEntry testClasses[] = {S::SettingsClassEntry::Of<GameApplication>(),
                                             S::SettingsClassEntry::Of<Camera>()};

std::vector<std::string> logged;

class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("orvane-settings-" + std::to_string(::getpid()));

  void SetUp() override {
    std::filesystem::create_directories(content / "Settings");
    engine::Paths::SetContentDirectory(content);
    engine::Paths::SetGeneratedContentDirectory({});
    Orvane::ContentStore::Reset();
    // Clearing first leaves exactly the framework's classes and the two of this test, however
    // often SetUp runs in one process.
    S::SettingsClasses::Clear();
    S::SettingsClasses::Add(S::FrameworkSettingsClasses());
    S::SettingsClasses::Add(testClasses);
    engine::Log::SetSink([](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    Write("settings.yaml", "audio:\n  music:\n    isEnableByDefault: yes\n");
    // Its name sorts before "settings.camera.yaml", so this asset loads first; the look-up by
    // BaseSettings depends on that.
    Write("settings.application.yaml", "class: Test.GameApplication\nrateLevel: 3\ntitle: Runner\n");
    Write("settings.camera.yaml", "class: Test.Camera\ndistance: 12.5\n");
  }
  void TearDown() override {
    engine::Log::SetSink(nullptr);
    std::filesystem::remove_all(content);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(content / "Settings" / name) << text; }
};

}  // namespace

TEST(SettingsRecord, FollowsTheKeyRules) {
  // Unknown keys are skipped at every depth, enum names match whatever their case, and sections
  // left out keep their zero values.
  const auto s = Orvane::Yaml::Deserialize<S::Settings>(
      "ad:\n"
      "  banner: {display: ONMENUSTATE, unknown: 1}\n"
      "  interstitial: {display: display}\n"
      "data: {index: com.orvane.runner, extra: [1, 2]}\n"
      "vibration: {isEnableByDefault: Y}\n"
      "services: {leaderboards: [a, b]}\n"
      "somethingElse: {deep: {deeper: true}}\n");
  EXPECT_EQ(s.ad.banner.display, S::Ad::Banner::Display::OnMenuState);
  EXPECT_EQ(s.ad.interstitial.display, S::Ad::Display::Display);
  EXPECT_EQ(s.ad.incentivized.display, S::Ad::Display::None);
  EXPECT_EQ(s.data.index, "com.orvane.runner");
  EXPECT_TRUE(s.vibration.isEnableByDefault);
  EXPECT_FALSE(s.audio.sound.isEnableByDefault);  // no audio key: zero values
  EXPECT_FALSE(s.audio.music.isEnableByDefault);
  EXPECT_EQ(s.services.leaderboards, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s.services.achievements.empty());
}

TEST(SettingsRecord, BooleanSpellings) {
  // The spellings mix upper and lower case on purpose, since the case must not matter.
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"Y", true},    {"yes", true}, {"ON", true},
                                                {"false", false}, {"n", false}, {"No", false}, {"off", false}};
  for (const auto& [text, expected] : cases) {
    const auto s = Orvane::Yaml::Deserialize<S::Settings>(std::string("vibration: {isEnableByDefault: ") + text + "}");
    EXPECT_EQ(s.vibration.isEnableByDefault, expected) << text;
  }
  // A word outside the list is an error and is not quietly read as false.
  EXPECT_THROW(Orvane::Yaml::Deserialize<S::Settings>("vibration: {isEnableByDefault: maybe}"), engine::ResourceError);
}

TEST(SettingsRecord, ErrorsNameTheFileLineAndField) {
  try {
    // The second argument is the name used in messages. The bad value is on the third line, hence
    // the ":3" below.
    Orvane::Yaml::Deserialize<S::Settings>("ad:\n  banner:\n    display: Sometimes\n", "Settings/settings.yaml");
    FAIL();
  } catch (const engine::ResourceError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Settings/settings.yaml:3"), std::string::npos) << message;
    EXPECT_NE(message.find("display"), std::string::npos) << message;
  }
}

TEST_F(SettingsTest, LoadsTheRecordAndTheAssetsAndSetsTheHost) {
  EXPECT_TRUE(SettingsManager::settings().audio.music.isEnableByDefault);
  EXPECT_FLOAT_EQ(SettingsManager::GetSettings<Camera>().distance, 12.5f);
  // An asset is also known by its file name without ".yaml", and both ways lead to the same
  // object.
  EXPECT_EQ(&SettingsManager::GetSettings("settings.camera"), &SettingsManager::GetSettings<Camera>());
  // The host values are applied when the manager loads, so these two checks have to follow the
  // look-ups above.
  EXPECT_FALSE(engine::HostSettings::MultiTouchEnabled());
  EXPECT_EQ(engine::HostSettings::TargetFrameRate(), 60);
}

TEST_F(SettingsTest, ABaseClassFindsTheDerivedAsset) {
  // Asking for a base class gives the first loaded asset that derives from it, so code that knows
  // just the framework's class still gets the game's version.
  S::Application::Application& app = SettingsManager::GetSettings<S::Application::Application>();
  EXPECT_EQ(app.TypeName(), "Test.GameApplication");
  EXPECT_EQ(&app, &SettingsManager::GetSettings<GameApplication>());
  EXPECT_EQ(&SettingsManager::GetSettings<S::BaseSettings>(), static_cast<S::BaseSettings*>(&app));  // load order
}

TEST_F(SettingsTest, MissingClassesAndNamesFailWithTheMessage) {
  try {
    SettingsManager::GetSettings<Unregistered>();
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Test.Unregistered was not present in the dictionary");
  }
  EXPECT_THROW(SettingsManager::GetSettings("settings.nothing"), std::out_of_range);
  // The record in SetUp lists no leaderboards, so even index 0 is out of range.
  EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(0), std::out_of_range);
}

TEST_F(SettingsTest, RemoteParametersOverwriteNamedFieldsOnly) {
  // The reference is taken before the events and read after them, so the values must be
  // overwritten in place, not in a new object.
  GameApplication& app = SettingsManager::GetSettings<GameApplication>();
  // rateLevel goes from the file's 3 to 5, the unknown "nobody" is skipped, and the title, which
  // is not named, stays.
  Orvane::Events::RemoteParametersReceived.Call(R"({"rateLevel": 5, "nobody": true})");
  EXPECT_EQ(app.rateLevel, 5);
  EXPECT_EQ(app.title, "Runner");

  // Bad remote text changes nothing and is logged.
  logged.clear();
  // In turn: no JSON at all, a list instead of an object, text for a number, a fraction for an
  // int, and an empty text.
  for (const char* bad : {"not json", "[1, 2]", R"({"rateLevel": "five"})", R"({"rateLevel": 5.5})", ""}) {
    Orvane::Events::RemoteParametersReceived.Call(bad);
    EXPECT_EQ(app.rateLevel, 5) << bad;
  }
  // One line for each refused text. The count holds because the list was cleared just before the
  // loop.
  EXPECT_EQ(logged.size(), 5u);
  // A set that fails half way changes nothing: "rateLevel" loads before "title" fails.
  Orvane::Events::RemoteParametersReceived.Call(R"({"rateLevel": 7, "title": [1, 2]})");
  // Still 5 and not 7: the good rateLevel is dropped together with the bad title.
  EXPECT_EQ(app.rateLevel, 5);
  EXPECT_EQ(app.title, "Runner");
  EXPECT_EQ(logged.size(), 6u);
  // Ten thousand nested lists could exhaust the stack of a reader that calls itself for each
  // level, so this must be refused without a crash.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  Orvane::Events::RemoteParametersReceived.Call(deep);
  EXPECT_EQ(app.rateLevel, 5);
}

struct BadAsset {
  const char* text;
  const char* expected;
  // Lets a failing case print its expected text; without it the test library would print the raw
  // bytes of the two pointers.
  friend void PrintTo(const BadAsset& b, std::ostream* out) { *out << b.expected; }
};

// The manager initialises once per process, so each bad file is its own test case.
class BadSettingsAsset : public SettingsTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadSettingsAsset, FailsStartUpNamingTheFile) {
  // The three good files from SetUp stay in place, so the error has to single out this one.
  Write("settings.other.yaml", GetParam().text);
  try {
    // The Camera asset itself is valid, but one bad file fails the whole loading, whichever class
    // is asked for.
    SettingsManager::GetSettings<Camera>();
    FAIL() << "accepted " << GetParam().text;
  } catch (const engine::ResourceError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("settings.other.yaml"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

// The third row is valid by itself and is refused because "settings.camera.yaml" already holds
// that class. The fourth is a second Camera too, but its message must name the field with the
// unreadable value.
INSTANTIATE_TEST_SUITE_P(Settings, BadSettingsAsset,
                         ::testing::Values(BadAsset{"class: Test.Nobody\n", "unknown settings class"},
                                           BadAsset{"distance: 1\n", "\"class\" key"},
                                           BadAsset{"class: Test.Camera\ndistance: 2\n", "second tuning asset of class"},
                                           BadAsset{"class: Test.Camera\ndistance: far\n", "distance"},
                                           BadAsset{"- just\n- a list\n", "must be a map"}));

TEST(Json, RoundTripsARecord) {
  S::Settings s;
  // The quotes inside the value have to be escaped when written and restored when read back.
  s.data.index = "com.orvane.runner \"quoted\"";
  s.services.leaderboards = {"a", "b"};
  s.vibration.isEnableByDefault = true;
  s.ad.banner.display = S::Ad::Banner::Display::OnGameState;
  const std::string json = Orvane::Json::Serialize(s);
  const S::Settings back = Orvane::Json::Deserialize<S::Settings>(json);
  EXPECT_EQ(back.data.index, s.data.index);
  EXPECT_EQ(back.services.leaderboards, s.services.leaderboards);
  EXPECT_TRUE(back.vibration.isEnableByDefault);
  EXPECT_EQ(back.ad.banner.display, S::Ad::Banner::Display::OnGameState);
}
