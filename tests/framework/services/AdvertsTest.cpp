// The ad switch and the advert facades: what each shows with ads on and off, with and without a
// bridge, and the completion callbacks callers wait for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Banner.h"
#include "framework/services/Incentivized.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Promotion.h"
#include "framework/services/Square.h"
#include "tests/framework/services/PhoneServicesFixture.h"

namespace phonetest {
namespace {

using Orvane::Ad;
using Orvane::Events;
using Orvane::Managers::StorageManager;

// The switch and the banner are initialised before the event is raised, so that both are listening
// when it comes. The stored switch is read at that moment, so a test that wants a stored value
// must save it before calling this.
void Load() {
  Ad::EnsureInitialized();
  Orvane::Banner::EnsureInitialized();
  Events::ApplicationLoaded.Call();
}

TEST_F(PhoneServicesFixture, WithNothingStoredAdsStartEnabled) {
  Load();
  EXPECT_EQ(Ad::state, Ad::State::Enabled);
  // Starting enabled is a fallback in memory; loading must not write it to the store.
  EXPECT_FALSE(StorageManager::HasKey("states.ad"));
}

TEST_F(PhoneServicesFixture, AStoredDisabledSwitchIsReadAtLoad) {
  // The stored number is the reverse of what a flag might suggest: 1 means disabled and 0 means
  // enabled.
  StorageManager::SetInt("states.ad", 1);
  StorageManager::Save();
  Load();
  EXPECT_EQ(Ad::state, Ad::State::Disabled);
}

TEST_F(PhoneServicesFixture, TogglingSavesRaisesAndMovesTheBanner) {
  Load();
  std::vector<std::string> journal;
  Track(Events::AdEnabled, journal, "AdEnabled");
  Track(Events::AdDisabled, journal, "AdDisabled");
  // The bridge is simulated by adding functions to the facade's hooks. These two record when the
  // banner reacts to the switch.
  Orvane::Banner::show += [&] { journal.push_back("banner shown"); };
  Orvane::Banner::hide += [&] { journal.push_back("banner hidden"); };

  // From enabled, the first toggle stores 1 and hides the banner; the second stores 0 and shows it
  // again.
  Ad::ToggleState();
  EXPECT_EQ(Ad::state, Ad::State::Disabled);
  EXPECT_EQ(StorageManager::GetInt("states.ad", -1), 1);
  Ad::ToggleState();
  EXPECT_EQ(StorageManager::GetInt("states.ad", -1), 0);
  Ad::ChangeState(Ad::State::Enabled);  // unchanged: nothing happens
  // Sets the value in memory without saving or raising anything, so the store still holds 0 and
  // the journal stays at four entries.
  Ad::SetState(Ad::State::Disabled);    // state only
  EXPECT_EQ(StorageManager::GetInt("states.ad", -1), 0);
  // The banner subscribed at initialisation, before this journal.
  EXPECT_EQ(journal, (std::vector<std::string>{"banner hidden", "AdDisabled", "banner shown", "AdEnabled"}));
}

// One row of the table: the conditions first, then what the call must return and how often each
// side is called. The field bridgeShows is the bridge's own answer, which matters only if the
// bridge is asked at all.
struct InterstitialCase {
  const char* name;
  bool adsOff;
  bool bridge;
  bool bridgeShows;
  bool expectShown;
  int expectCompletionsAtOnce;
  int expectBridgeCalls;
};

class InterstitialShow : public PhoneServicesFixture, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialShow, ReturnsShownAndCallsBackAsTheSwitchAndBridgeAllow) {
  const InterstitialCase& c = GetParam();
  Load();
  // Switched off after loading, because loading takes the state from the store.
  if (c.adsOff) Ad::Disable();
  int bridgeCalls = 0;
  // The bridge keeps the completion instead of calling it, as an advert that is still on screen
  // would. This separates calls made at once from the one made on closing.
  Orvane::Interstitial::Completion held;
  if (c.bridge) {
    Orvane::Interstitial::show += [&](const std::string& tag, Orvane::Interstitial::Completion done) {
      EXPECT_EQ(tag, "x");
      ++bridgeCalls;
      held = std::move(done);
      return c.bridgeShows;
    };
  }
  int completions = 0;
  // With ads off the call returns false and the completion is not called, so a caller has to go by
  // the return value. With ads on but nothing shown it also returns false, yet the completion runs
  // at once.
  EXPECT_EQ(Orvane::Interstitial::Show("x", [&] { ++completions; }), c.expectShown);
  EXPECT_EQ(completions, c.expectCompletionsAtOnce);
  EXPECT_EQ(bridgeCalls, c.expectBridgeCalls);
  if (c.expectShown) {
    // Only a shown advert leaves the completion to the bridge. The total must then be exactly 1,
    // which rules out an extra call by the facade.
    held();  // the advert closes
    EXPECT_EQ(completions, 1);
  }
}

// The count columns are completions at once and bridge calls. AdsOffWithBridge ends in 0, 0: the
// bridge is not even asked. AdsOnBridgeHasNone ends in 1, 1: it is asked, declines, and the facade
// completes in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialShow,
    ::testing::Values(InterstitialCase{"AdsOffNoBridge", true, false, false, false, 0, 0},
                      InterstitialCase{"AdsOffWithBridge", true, true, true, false, 0, 0},
                      InterstitialCase{"AdsOnNoBridge", false, false, false, false, 1, 0},
                      InterstitialCase{"AdsOnBridgeShows", false, true, true, true, 0, 1},
                      InterstitialCase{"AdsOnBridgeHasNone", false, true, false, false, 1, 1}),
    [](const auto& param) { return std::string(param.param.name); });

struct RewardedCase {
  const char* name;
  bool adsOff;
  bool availableInstalled;
  bool available;
  bool showInstalled;
  // A list rather than a single flag, so that no callback at all can be told from a callback with
  // false.
  std::vector<bool> expectClosed;  // what the callback received, in order
};

class RewardedShow : public PhoneServicesFixture, public ::testing::WithParamInterface<RewardedCase> {};

// Rewarded adverts are offered even when the switch is off. Availability is asked first, and a
// negative answer or a missing function gives the callback false without the show function being
// called.
TEST_P(RewardedShow, IgnoresTheSwitchAndAnswersFalseWhenNoneIsAvailable) {
  const RewardedCase& c = GetParam();
  Load();
  if (c.adsOff) Ad::Disable();
  if (c.availableInstalled) Orvane::Incentivized::isAvailable += [&](const std::string&) { return c.available; };
  // This bridge closes immediately with a reward, so the result is there as soon as Show returns.
  if (c.showInstalled)
    Orvane::Incentivized::show += [](const std::string&, Orvane::Incentivized::Closed closed) { closed(true); };
  std::vector<bool> closed;
  Orvane::Incentivized::Show("x", [&](bool rewarded) { closed.push_back(rewarded); });
  EXPECT_EQ(closed, c.expectClosed);
}

// NoBridge installs neither function and still gets one false, so a caller waiting for the answer
// is not left hanging in that case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedShow,
    ::testing::Values(RewardedCase{"AdsOffAvailableShows", true, true, true, true, {true}},
                      RewardedCase{"AdsOnUnavailable", false, true, false, true, {false}},
                      RewardedCase{"NoBridge", false, false, false, false, {false}},
                      // Reported available but nothing installed to show it: nothing calls back.
                      RewardedCase{"AvailableWithoutShow", false, true, true, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhoneServicesFixture, SwitchedOffAdvertsStayHiddenButHidingAlwaysReachesTheBridge) {
  Load();
  std::vector<std::string> calls;
  Orvane::Banner::show += [&] { calls.push_back("banner.show"); };
  Orvane::Banner::hide += [&] { calls.push_back("banner.hide"); };
  // The two coordinates are recorded as their sum, so Show(1, 2) appears as square.show 3.
  Orvane::Square::show += [&](float x, float y) { calls.push_back("square.show " + std::to_string(int(x + y))); };
  Orvane::Square::hide += [&] { calls.push_back("square.hide"); };
  Orvane::Square::fetch += [&] { calls.push_back("square.fetch"); };
  Orvane::Promotion::show += [&] { calls.push_back("promotion.show"); };
  Orvane::Promotion::fetch += [&] { calls.push_back("promotion.fetch"); };
  Orvane::Promotion::hide += [&] { calls.push_back("promotion.hide"); };
  Orvane::Interstitial::fetch += [&](const std::string& tag) { calls.push_back("interstitial.fetch " + tag); };
  // Goes through the facades in a fixed order, which the expected lists follow. It is run once
  // with the switch off and once with it on.
  auto everything = [] {
    Orvane::Banner::Show();
    Orvane::Banner::Hide();
    Orvane::Square::Show(1, 2);
    Orvane::Square::Fetch();
    Orvane::Square::Hide();
    Orvane::Promotion::Fetch();
    Orvane::Promotion::Show();
    Orvane::Promotion::Hide();
    Orvane::Interstitial::Fetch("t");
  };
  // SetState is used because it raises no event. A toggle would make the banner react by itself
  // and add an extra entry to the list.
  Ad::SetState(Ad::State::Disabled);
  everything();
  // Of nine calls only the three hides pass. An advert already on screen can thus still be taken
  // away after ads are switched off, while showing and fetching are held back.
  EXPECT_EQ(calls, (std::vector<std::string>{"banner.hide", "square.hide", "promotion.hide"}));
  calls.clear();
  Ad::SetState(Ad::State::Enabled);
  everything();
  EXPECT_EQ(calls, (std::vector<std::string>{"banner.show", "banner.hide", "square.show 3", "square.fetch",
                                             "square.hide", "promotion.fetch", "promotion.show", "promotion.hide",
                                             "interstitial.fetch t"}));
}

// Without an installed function the availability questions answer false, and the show calls return
// quietly instead of failing.
TEST_F(PhoneServicesFixture, WithoutABridgeNothingIsAvailable) {
  Load();
  EXPECT_FALSE(Orvane::Interstitial::IsAvailable("x"));
  EXPECT_FALSE(Orvane::Incentivized::IsAvailable("x"));
  EXPECT_FALSE(Orvane::Square::IsAvailable());
  Orvane::Banner::Show();  // harmless
  Orvane::Mediation::Show();
}

// The first function answers true, but the second still runs and its false is the result. Answers
// are not combined, so the order of installation decides which one counts.
TEST_F(PhoneServicesFixture, EveryInstalledFunctionRunsInOrderAndTheLastAnswers) {
  std::vector<int> order;
  Orvane::Interstitial::isAvailable += [&](const std::string&) { order.push_back(1); return true; };
  Orvane::Interstitial::isAvailable += [&](const std::string&) { order.push_back(2); return false; };
  EXPECT_FALSE(Orvane::Interstitial::IsAvailable("x"));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace phonetest
