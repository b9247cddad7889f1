/*
 * Pins down how Develop stores its state under "states.develop" and which calls raise events. The
 * stored number is 0 for Enabled and 1 for Disabled. Toggling and Disable raise an event, while
 * SetState just writes. Each test opens with its own TempDataDir.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempDataDir.h"
#include "engine/prefs/Prefs.h"
#include "framework/kernel/Events.h"
#include "framework/resources/Develop.h"
#include "framework/resources/StorageManager.h"

using Orvane::Develop;
using Orvane::Events;
using Orvane::Managers::StorageManager;

TEST(Develop, ToggleStoresEnabledRaisesTheEventAndStillReportsDisabled) {
  TempDataDir data;
  std::vector<const char*> raised;
  Events::DevelopEnabled += Orvane::Event<>::Subscriber::FromClosure([&] { raised.push_back("enabled"); });
  Events::DevelopDisabled += Orvane::Event<>::Subscriber::FromClosure([&] { raised.push_back("disabled"); });

  EXPECT_EQ(Develop::ToggleState(), Develop::State::Disabled);
  EXPECT_FALSE(Develop::IsEnabled());
  EXPECT_EQ(raised, (std::vector<const char*>{"enabled"}));
  engine::Prefs reader(StorageManager::FilePath());  // saved, not just pending
  // The default of -1 tells a missing key from a stored 0, which means Enabled.
  EXPECT_EQ(reader.GetInt("states.develop", -1), 0);
}

TEST(Develop, SetStateWritesWithoutAnEventAndDisableRaisesOne) {
  TempDataDir data;
  int events = 0;
  Events::DevelopDisabled += Orvane::Event<>::Subscriber::FromClosure([&] { ++events; });
  Develop::SetState(Develop::State::Enabled);
  EXPECT_EQ(StorageManager::GetInt("states.develop", -1), 0);
  EXPECT_EQ(events, 0);
  Develop::Disable();
  EXPECT_EQ(StorageManager::GetInt("states.develop", -1), 1);
  EXPECT_EQ(events, 1);
  // The value was already 1, so the return value is what this call adds.
  EXPECT_EQ(Develop::ChangeState(Develop::State::Disabled), Develop::State::Disabled);
  EXPECT_EQ(StorageManager::GetInt("states.develop", -1), 1);  // ChangeState(Disabled) writes nothing
  EXPECT_EQ(Develop::state(), Develop::State::Disabled);
}
