#pragma once
// The game's two machines made as at load, a fresh data directory, and a journal of every event
// raised (through the event trace) and of what the test's own subscribers saw, in one order.
// Each test runs in its own process, so the machines and managers start clean.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/EventTrace.h"
#include "framework/kernel/Events.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/MulticastAction.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "engine/core/Paths.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "game/settings/GameSettingsClasses.h"
#include "tests/framework/resources/TempDataDir.h"

namespace flowtest {

using Orvane::Application::Controllers::GlobalStateMachine;
using Orvane::Application::Controllers::UIStateMachine;

/// Everything that happened, in order: "LevelSucceed 1 0", "enter Menu", ...
inline std::vector<std::string> journal;

inline void RecordEvent(std::string_view name, std::string_view payload) {
  // Per-frame events would drown the rest.
  if (name == "Update" || name == "LateUpdate") return;
  journal.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + std::string(payload));
}

/// The entries of `journal` that are in `wanted`, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& wanted) {
  std::vector<std::string> kept;
  for (const std::string& entry : journal)
    for (const std::string& w : wanted)
      if (entry == w) kept.push_back(entry);
  return kept;
}

class FlowFixture : public ::testing::Test {
 protected:
  TempDataDir data;

  FlowFixture() {
    journal.clear();
    // The real content's settings (the game's application asset has rateLevel 3).
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    Orvane::ContentStore::Reset();
    Orvane::Settings::SettingsClasses::Clear();
    Orvane::Settings::SettingsClasses::Add(Orvane::Settings::FrameworkSettingsClasses());
    Orvane::Settings::SettingsClasses::Add(Orvane::Application::Settings::GameSettingsClasses());
    Orvane::Application::Events::Register();
    Orvane::EventTrace::SetHook(&RecordEvent);
  }
  ~FlowFixture() override { Orvane::EventTrace::SetHook(nullptr); }

  /// Both machines, global first, as the load entry points make them.
  static void MakeMachines() {
    GlobalStateMachine::RuntimeInitializeOnLoadMethod();
    UIStateMachine::RuntimeInitializeOnLoadMethod();
  }
  static Orvane::BaseGlobalStateMachine& Global() { return Orvane::BaseGlobalStateMachine::GetInstance(); }
  static Orvane::BaseUIStateMachine& UI() { return Orvane::BaseUIStateMachine::GetInstance(); }

  /// Journals "enter <name>" / "exit <name>" for the global state `S`.
  template <class S>
  static void WatchGlobalState() {
    Orvane::State& state = Global().GetState(typeid(S));
    const std::string name = state.GetName();
    state.enter += Orvane::MulticastAction<>::Callback::FromClosure([name] { journal.push_back("enter " + name); });
    state.exit += Orvane::MulticastAction<>::Callback::FromClosure([name] { journal.push_back("exit " + name); });
  }
  static std::string GlobalStateName() {
    return Global().GetCurrentState() == nullptr ? "none" : Global().GetCurrentStateName();
  }
  static std::string UIStateName() { return UI().GetCurrentState() == nullptr ? "none" : UI().GetCurrentStateName(); }
};

}  // namespace flowtest
