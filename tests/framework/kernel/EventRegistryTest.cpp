// The name registry: duplicate detection with its exact log lines and failure, and the real
// framework and game registries (names, order, payload types, lookups by name).

#include "framework/kernel/EventRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "framework/kernel/Event.h"
#include "framework/kernel/Events.h"
#include "game/events/Events.h"

namespace Orvane {
namespace {

// The defaulted comparison covers level and text, so a whole captured log can be checked against
// an expected vector in one step.
struct LogLine {
  engine::LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};
// The sink function receives nothing but the level and the line, so it finds the running test's
// vector through this pointer. It is null outside a test, and CaptureSink does not check for that.
std::vector<LogLine>* capturedLines = nullptr;
// Copies the text, because a string_view does not own its characters and they need not outlive the
// call.
void CaptureSink(engine::LogLevel level, std::string_view line) { capturedLines->push_back({level, std::string(line)}); }

// Captures the log for the lifetime of the fixture.
class LogCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is set before the sink is installed, and TearDown restores the old sink before
    // clearing it. Reversing either pair would leave a moment in which a logged line is written
    // through null.
    capturedLines = &lines;
    previous = engine::Log::SetSink(&CaptureSink);
  }
  void TearDown() override {
    engine::Log::SetSink(previous);
    capturedLines = nullptr;
  }
  std::vector<LogLine> lines;
  engine::LogSink previous = nullptr;
};

using RegistryDuplicates = LogCapture;

TEST_F(RegistryDuplicates, EachDuplicateIsLoggedThenRegistrationFails) {
  Event<> alpha{"Alpha"}, beta{"Beta"}, alphaAgain{"Alpha"}, gamma{"Gamma"}, betaAgain{"Beta"};
  // The payload type differs from the other two Alpha events, yet it still counts as a duplicate:
  // names alone decide.
  Event<int> alphaThird{"Alpha"};
  const EventRegistry::Entry framework[] = {{"Alpha", "Orvane", &alpha}, {"Beta", "Orvane", &beta}};
  const EventRegistry::Entry game[] = {{"Alpha", "Orvane.Application", &alphaAgain},
                                       {"Gamma", "Orvane.Application", &gamma},
                                       {"Beta", "Orvane.Application", &betaAgain},
                                       {"Alpha", "Orvane.Tests", &alphaThird}};
  // Tables are read in this order, and the first entry with a name keeps it. The framework's Alpha
  // and Beta therefore win over those of the game.
  const std::span<const EventRegistry::Entry> tables[] = {framework, game};

  EventRegistry registry;
  try {
    // The exception comes after the last entry has been read, not at the first clash. That is why
    // three lines are logged, and why Gamma, listed after the first duplicate, is registered all
    // the same.
    registry.Register(tables);
    FAIL() << "expected the registration to fail";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "There are multiple events with same name in this project -_-");
  }
  using engine::LogLevel;
  EXPECT_EQ(lines, (std::vector<LogLine>{
                       {LogLevel::Error,
                        "Event [Alpha] already defined in project but class [Orvane.Application.Events] contains it too"},
                       {LogLevel::Error,
                        "Event [Beta] already defined in project but class [Orvane.Application.Events] contains it too"},
                       {LogLevel::Error,
                        "Event [Alpha] already defined in project but class [Orvane.Tests.Events] contains it too"},
                   }));
  // The first of each name stays; the duplicates are left out; entries after a duplicate still count.
  EXPECT_EQ(registry.Find("Alpha"), &alpha);
  EXPECT_EQ(registry.Find("Beta"), &beta);
  EXPECT_EQ(registry.Find("Gamma"), &gamma);
  // Six entries went in and three were duplicates, which leaves three.
  EXPECT_EQ(registry.events().size(), 3u);
}

TEST_F(RegistryDuplicates, UniqueNamesLogNothing) {
  Event<> alpha{"Alpha"};
  Event<bool> beta{"Beta"};
  const EventRegistry::Entry table[] = {{"Alpha", "Orvane", &alpha}, {"Beta", "Orvane", &beta}};
  EventRegistry registry;
  registry.Register(table);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(registry.Find("Beta"), &beta);
  // Lookup is case-sensitive, and an unknown name gives null rather than an exception.
  EXPECT_EQ(registry.Find("beta"), nullptr);
  EXPECT_EQ(registry.Find(""), nullptr);
}

// The names in declaration order, spelled as the content and the data-driven parts use them.
const std::vector<std::string> frameworkNames = {
    "AdEnabled", "AdDisabled", "ApplicationLoaded", "ApplicationStarted", "ApplicationFinished",
    "ApplicationResumed", "ApplicationPaused", "BannerShowed", "BannerHidden", "ButtonDown", "ButtonUp",
    "ButtonClicked", "DevelopEnabled", "DevelopDisabled", "DirectorStarted", "GyroscopeEnabled",
    "GyroscopeDisabled", "GyroscopeStateChanged", "IncentivizedShowed", "IncentivizedHidden",
    "IncentivizedSucceed", "IncentivizedFailed", "EditorInternetSettingsChanged", "InternetEnabled",
    "InternetDisabled", "InterstitialShowed", "InterstitialHidden", "ItemUnlocked", "ItemRejected",
    "ItemSelected", "LevelStarted", "LevelFinished", "LevelFailed", "LevelSucceed", "TwitterOpened",
    "InstagramOpened", "FacebookOpened", "YoutubeOpened", "ReviewOpened", "EditorMusicSettingsChanged",
    "MusicEnabled", "MusicDisabled", "MusicPaused", "MusicResumed", "MusicStopped", "PipelineChanged",
    "PrivacyAccepted", "PrivacyRejected", "PromotionShowed", "PromotionHidden", "PromotionFailed",
    "PublisherAggressivePromotionEnabled", "RemoteParametersReceived", "PostReset", "PreReset", "Reset",
    "EditorServicesSettingsChanged", "ServicesConnected", "ServicesDisconnected",
    "ServicesConnectionStateChanged", "ShareSucceed", "ShareFailed", "ShareCancelled", "SoundEnabled",
    "SoundDisabled", "StageStarted", "StageFailed", "StageSucceed", "StageFinished", "Update", "LateUpdate",
    "EditorVibrationSettingsChanged", "VibrationEnabled", "VibrationDisabled", "VibrationStateChanged"};
// Odd spellings such as PlayerLosed and PlayerHittedObstackle are the actual lookup keys. Changing
// one here or in the registry breaks every use of that name in content, which the compiler cannot
// notice.
const std::vector<std::string> gameNames = {
    "PointerDown", "PointerUp", "PointerMove", "CurrencyChanged", "GameShowed", "GameHidden", "PlayerSpawned",
    "PlayerLosed", "PlayerFinished", "PlayerGrowthUpdated", "PlayerGrowthIncreased", "PlayerGrowthDecreased",
    "PlayerFillIncreased", "PlayerFillDecreased", "PlayerCollectedRightColor", "PlayerCollectedWrongColor",
    "PlayerTriggeredChangeColorScreen", "PlayerHittedObstackle", "PlayerJumpedOnTrampoline", "PlayerGrounded",
    "PlayerFootstepOccurred", "RequestBlackFadeReset", "SettingsChanged", "SchemeSettingsChanged"};

// Collects the names for the caller to compare and checks two things on the way: the event object
// carries the same name as its table entry, and the entry names the expected namespace. A mismatch
// is recorded as a test failure, but the loop goes on, so one run shows all of them.
std::vector<std::string> NamesOf(std::span<const EventRegistry::Entry> table, std::string_view ns) {
  std::vector<std::string> names;
  for (const EventRegistry::Entry& entry : table) {
    EXPECT_EQ(entry.event->GetName(), entry.name);
    EXPECT_EQ(entry.declaringNamespace, ns);
    names.emplace_back(entry.name);
  }
  return names;
}

TEST(Registries, TablesListEveryMemberInDeclarationOrder) {
  EXPECT_EQ(NamesOf(Events::FrameworkTable(), "Orvane"), frameworkNames);
  EXPECT_EQ(NamesOf(Application::Events::GameTable(), "Orvane.Application"), gameNames);
}

TEST(Registries, DictionaryHoldsBothRegistriesUnderTheirMemberNames) {
  // Registering twice must be harmless. If the second call added the table again, every name in it
  // would be a duplicate and registration would fail.
  Application::Events::Register();
  Application::Events::Register();  // once only
  const EventRegistry::Dictionary& events = Events::events();
  // 75 framework events and 24 game events. Adding an event means changing its name list above,
  // this sum and the total of 99 in the next test.
  EXPECT_EQ(events.size(), 75u + 24u);
  for (const auto& [name, event] : events) EXPECT_EQ(event->GetName(), name);

  EXPECT_EQ(Events::FindEvent("AdEnabled"), &Events::AdEnabled);
  EXPECT_EQ(Events::FindEvent("LevelStarted"), &Events::LevelStarted);
  EXPECT_EQ(Events::FindEvent("Update"), &Events::Update);
  EXPECT_EQ(Events::FindEvent("VibrationStateChanged"), &Events::VibrationStateChanged);
  EXPECT_EQ(Events::FindEvent("PlayerHittedObstackle"), &Application::Events::PlayerHittedObstackle);
  EXPECT_EQ(Events::FindEvent("PlayerLosed"), &Application::Events::PlayerLosed);
  EXPECT_EQ(Events::FindEvent("SchemeSettingsChanged"), &Application::Events::SchemeSettingsChanged);
  EXPECT_EQ(Events::FindEvent("levelstarted"), nullptr);
  // The corrected spelling must not be found, as the misspelt name is the one registered.
  EXPECT_EQ(Events::FindEvent("PlayerHitObstacle"), nullptr);
  // The game reaches the framework's events through its own registry.
  EXPECT_EQ(&Application::Events::LevelStarted, &Events::LevelStarted);
}

TEST(Registries, GameTableAddedAfterTheFirstLookupIsRecordedAtOnce) {
  // The registry belongs to the process and a table cannot be taken out again here, so the
  // late-registration case can be tested only if no earlier test in the same process has
  // registered the game's table.
  if (Events::FindEvent("PointerMove") != nullptr) GTEST_SKIP() << "the game's table was added earlier in this process";
  // This lookup comes before Register so that the registry is already in use when the game's table
  // arrives. PointerMove must then be found without any further step.
  EXPECT_EQ(Events::FindEvent("Reset"), &Events::Reset);
  Application::Events::Register();
  EXPECT_EQ(Events::FindEvent("PointerMove"), &Application::Events::PointerMove);
  EXPECT_EQ(Events::events().size(), 99u);
}

// Adds a table that repeats "Update" to the process registry; exits 0 when that fails and every
// later lookup fails too.
[[noreturn]] void AddDuplicateToProcessRegistry() {
  // Swallows the log, since the duplicate's error line is expected here.
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  // Touches the registry first, so that the duplicate meets one that already holds Update and the
  // failure shows up in AddRegistryTable itself.
  Events::events();
  static Event<> impostor{"Update"};
  static const EventRegistry::Entry table[] = {{"Update", "Orvane.Tests", &impostor}};
  bool failedNow = false, failsLater = false;
  try {
    Events::AddRegistryTable(table);
  } catch (const std::runtime_error&) {
    failedNow = true;
  }
  try {
    // Reset is a valid name that has nothing to do with the duplicate. Its lookup must fail as
    // well, because one failed registration makes the whole registry unusable.
    Events::FindEvent("Reset");
  } catch (const std::runtime_error&) {
    failsLater = true;
  }
  // The exit code is how the child process reports back. It is 0 when both calls threw, and 1 if
  // either went through.
  std::exit(failedNow && failsLater ? 0 : 1);
}

TEST(Registries, DuplicateInTheProcessRegistryFailsEveryLaterAccess) {
  // In a child process: the failure is permanent for the process.
  EXPECT_EXIT(AddDuplicateToProcessRegistry(), ::testing::ExitedWithCode(0), "");
}

// These checks happen at compile time, so changing an event's payload breaks the build of this
// test rather than its run. Subscribers depend on the exact types: LevelFailed passes two
// integers, for example, while LevelStarted passes one.
TEST(Registries, PayloadTypes) {
  static_assert(std::is_same_v<decltype(Events::ApplicationPaused), Event<bool>>);
  static_assert(std::is_same_v<decltype(Events::ItemUnlocked), Event<ItemData>>);
  static_assert(std::is_same_v<decltype(Events::ItemSelected), Event<ItemData>>);
  static_assert(std::is_same_v<decltype(Events::LevelStarted), Event<int>>);
  static_assert(std::is_same_v<decltype(Events::LevelFinished), Event<int>>);
  static_assert(std::is_same_v<decltype(Events::LevelFailed), Event<int, int>>);
  static_assert(std::is_same_v<decltype(Events::LevelSucceed), Event<int, int>>);
  static_assert(std::is_same_v<decltype(Events::PipelineChanged), Event<int>>);
  static_assert(std::is_same_v<decltype(Events::PromotionShowed), Event<bool>>);
  static_assert(std::is_same_v<decltype(Events::RemoteParametersReceived), Event<std::string>>);
  static_assert(std::is_same_v<decltype(Events::StageStarted), Event<int, int>>);
  static_assert(std::is_same_v<decltype(Events::StageFinished), Event<int, int>>);
  static_assert(std::is_same_v<decltype(Events::Update), Event<>>);
  static_assert(std::is_same_v<decltype(Application::Events::PointerMove), Event<engine::Vector2>>);
  static_assert(std::is_same_v<decltype(Application::Events::PlayerGrowthUpdated), Event<int>>);
  static_assert(std::is_same_v<decltype(Application::Events::SchemeSettingsChanged),
                               Event<Application::Settings::Scheme*>>);
  SUCCEED();
}

// Records the order in which events reach their subscribers. The events are static and outlive
// each test, so the fixture keeps every event with its subscription handle in order to undo them.
class RequestReset : public ::testing::Test {
 protected:
  void TearDown() override {
    // Without this the closures would stay subscribed and use a destroyed fixture the next time
    // one of these events is raised.
    for (const auto& [event, handle] : handles) event->Unsubscribe(handle);
  }
  void Record(IEvent& event, std::string label, std::function<void()> extra = {}) {
    // The label and the extra action are moved into the closure, so it owns both and the caller's
    // arguments may go away. The closure also holds this, which ties it to the fixture's lifetime.
    handles.emplace_back(&event, event.Subscribe([this, label = std::move(label), extra = std::move(extra)] {
      log.push_back(label);
      // The extra action is optional, and calling an empty std::function throws, hence the test.
      if (extra) extra();
    }));
  }
  std::vector<std::string> log;
  std::vector<std::pair<IEvent*, SubscriberHandle>> handles;
};

TEST_F(RequestReset, RaisesPreResetResetPostResetEachToCompletion) {
  int preResetsSeen = 0;
  // Subscribed in the reverse of the expected order, so the log cannot come out right merely by
  // following the order of subscription across events.
  Record(Events::PostReset, "PostReset");
  // Both PreReset subscribers must have finished by the time Reset is raised, so the counter has
  // to read 2 here.
  Record(Events::Reset, "Reset", [&] { EXPECT_EQ(preResetsSeen, 2); });
  Record(Events::PreReset, "PreReset 1", [&] { ++preResetsSeen; });
  Record(Events::PreReset, "PreReset 2", [&] { ++preResetsSeen; });
  Events::RequestReset();
  EXPECT_EQ(log, (std::vector<std::string>{"PreReset 1", "PreReset 2", "Reset", "PostReset"}));
}

}  // namespace
}  // namespace Orvane
