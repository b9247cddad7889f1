// Analytics forwarding, the publisher's identifiers and promotion, and the privacy settings,
// with and without a bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/services/Analytics.h"
#include "framework/services/Permissions.h"
#include "framework/services/Publisher.h"
#include "tests/framework/services/PhoneServicesFixture.h"

namespace phonetest {
namespace {

using Orvane::Analytics;
using Orvane::Events;
using Orvane::ItemData;

// The expected lists below follow this order. Unequal arguments such as 4 and 7 would expose a
// swap on the way to the handlers.
void RaiseEverything() {
  Events::LevelStarted.Call(3);
  Events::LevelFinished.Call(3);
  Events::LevelSucceed.Call(3, 0);
  Events::LevelFailed.Call(4, 7);
  Events::StageStarted.Call(3, 1);
  Events::StageFinished.Call(3, 1);
  Events::StageSucceed.Call(3, 2);
  Events::StageFailed.Call(3, 3);
  Events::ItemUnlocked.Call(ItemData{"skins", "red", 2});
  Events::ItemRejected.Call(ItemData{"skins", "blue", 1});
}

// The parameter tells whether handlers for the two "finished" events are installed.
class AnalyticsForwarding : public PhoneServicesFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AnalyticsForwarding, EachEventReachesItsFunctionWithTheArgumentsAsRaised) {
  const bool withFinished = GetParam();
  // The handlers are added after initialization and must still be reached, so forwarding has to
  // look at them when an event is raised and not when the service starts.
  Analytics::EnsureInitialized();
  std::vector<std::string> seen;
  Analytics::levelStarted += [&](int l) { seen.push_back("levelStarted " + std::to_string(l)); };
  // When the parameter is false this delegate stays empty while LevelFinished is still raised, so
  // the forwarder meets an event with nothing to call.
  if (withFinished) Analytics::levelFinished += [&](int l) { seen.push_back("levelFinished " + std::to_string(l)); };
  Analytics::levelSucceed += [&](int l, int s) { seen.push_back("levelSucceed " + std::to_string(l) + "," + std::to_string(s)); };
  Analytics::levelFailed += [&](int l, int s) { seen.push_back("levelFailed " + std::to_string(l) + "," + std::to_string(s)); };
  Analytics::stageStarted += [&](int l, int s) { seen.push_back("stageStarted " + std::to_string(l) + "," + std::to_string(s)); };
  if (withFinished)
    Analytics::stageFinished += [&](int l, int s) { seen.push_back("stageFinished " + std::to_string(l) + "," + std::to_string(s)); };
  Analytics::stageSucceed += [&](int l, int s) { seen.push_back("stageSucceed " + std::to_string(l) + "," + std::to_string(s)); };
  Analytics::stageFailed += [&](int l, int s) { seen.push_back("stageFailed " + std::to_string(l) + "," + std::to_string(s)); };
  Analytics::itemUnlocked += [&](const ItemData& d) { seen.push_back("itemUnlocked " + d.groupName + "/" + d.itemName); };
  Analytics::itemRejected += [&](const ItemData& d) { seen.push_back("itemRejected " + d.groupName + "/" + d.itemName); };
  RaiseEverything();
  // The expectation is built in the order of RaiseEverything: ten lines with the "finished"
  // handlers, eight without.
  std::vector<std::string> expected{"levelStarted 3"};
  if (withFinished) expected.push_back("levelFinished 3");
  for (const char* line : {"levelSucceed 3,0", "levelFailed 4,7", "stageStarted 3,1"}) expected.push_back(line);
  if (withFinished) expected.push_back("stageFinished 3,1");
  for (const char* line : {"stageSucceed 3,2", "stageFailed 3,3", "itemUnlocked skins/red", "itemRejected skins/blue"})
    expected.push_back(line);
  // Comparing the whole list also catches a call made twice, out of order or to the wrong handler.
  EXPECT_EQ(seen, expected);
}

// false: the publisher's configuration, where nothing is installed for the "finished" events,
// so LevelFinished and StageFinished make no call.
INSTANTIATE_TEST_SUITE_P(FinishedInstalled, AnalyticsForwarding, ::testing::Bool());

TEST_F(PhoneServicesFixture, WithoutABridgeTheForwardersAreSilent) {
  Analytics::EnsureInitialized();
  // There is no result to compare: an exception from a forwarder with an empty delegate would fail
  // the test.
  RaiseEverything();  // nothing to call, nothing fails
}

TEST_F(PhoneServicesFixture, AggressivePromotionIsAnnouncedWithOrWithoutTheBridge) {
  std::vector<std::string> journal;
  Track(Events::PublisherAggressivePromotionEnabled, journal, "announced");
  // With no bridge the call still raises the event, which gives the first "announced".
  Orvane::Publisher::EnableAggressivePromotion();
  Orvane::Publisher::enableAggressivePromotion += [&] { journal.push_back("sdk"); };
  Orvane::Publisher::EnableAggressivePromotion();
  // The second call adds "sdk" and then "announced": the bridge runs before the event, so
  // listeners hear of the promotion after the bridge has been told.
  EXPECT_EQ(journal, (std::vector<std::string>{"announced", "sdk", "announced"}));
}

TEST_F(PhoneServicesFixture, IdentifiersComeFromTheSettingsAndTheBridge) {
  // These values are read from the settings record that the fixture writes, and need no bridge.
  EXPECT_EQ(Orvane::Publisher::GetTwitterId(), "123456789");
  EXPECT_EQ(Orvane::Publisher::GetTwitterName(), "makerhandle");
  EXPECT_EQ(Orvane::Publisher::GetYoutubeId(), "channel/ABCDEFGHIJKLMNOPQRSTUVWX");
  // An identifier that is not supported throws, unlike the one below, which only lacks its bridge
  // function and gives an empty optional.
  EXPECT_THROW(Orvane::Publisher::GetHeyzapId(), Orvane::Exceptions::NotImplemented);
  EXPECT_FALSE(Orvane::Publisher::GetPublisherTwitterId().has_value());
  // Once a function is installed the same call returns its text, so the earlier empty answer was
  // not remembered.
  Orvane::Publisher::getPublisherTwitterId += [] { return std::string("pub"); };
  EXPECT_EQ(Orvane::Publisher::GetPublisherTwitterId(), "pub");
}

TEST_F(PhoneServicesFixture, PrivacySettingsWithoutABridge) {
  EXPECT_FALSE(Orvane::Permissions::IsPrivacySettingsAvailable());
  // Without a bridge there is no truthful yes or no, so asking throws. Callers should check
  // IsPrivacySettingsAvailable first.
  EXPECT_THROW(Orvane::Permissions::IsPrivacySettingsAccepted(), Orvane::Exceptions::InvalidOperation);
  // Showing and hiding have no answer to give, so without a bridge they do nothing and do not
  // throw.
  Orvane::Permissions::ShowPrivacySettings();
  Orvane::Permissions::HidePrivacySettings();
  // Installing this one function is enough for the question that threw above to be answered.
  Orvane::Permissions::isPrivacySettingsAccepted += [] { return true; };
  EXPECT_TRUE(Orvane::Permissions::IsPrivacySettingsAccepted());
}

}  // namespace
}  // namespace phonetest
