/*
 * Keeps a set of (screen, popup) pairs and tests each change of the UI machine against it. Awake
 * must fill the set before a change can find a match. Subscribe binds two callbacks that both end
 * in ProceedStateChange, where Show or Hide is chosen. Unsubscribe and OnDestroy share
 * LeaveMachine, so the callbacks are detached on either path.
 */
#include "framework/entities/Panel.h"

#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/ContentStore.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/statemachines/ClassName.h"

namespace Orvane::Panels {
namespace {

// Empty parts are kept. In "Currency-Game-null" the hyphens at 8 and 13 make the parts start at 0,
// 9 and 14. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dash = name.find('-', start);
    parts.push_back(name.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    if (dash == std::string_view::npos) return parts;
    start = dash + 1;
  }
}

}  // namespace

Panel::~Panel() = default;

void Panel::Awake() {
  Presentation::Awake();
  // typeid sees the concrete panel class here, and the closing hyphen keeps a Currency panel from
  // taking the files of a class such as CurrencyBar.
  const std::string prefix = ShortClassName(typeid(*this)) + "-";
  for (const engine::ResourceEntry& entry : ContentStore::Get().List(dataFilesPath, engine::ResourceKind::Text())) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string_view name = std::string_view(entry.path).substr(entry.path.rfind('/') + 1);
    if (!name.starts_with(prefix)) continue;
    const std::vector<std::string_view> parts = Split(name);
    if (parts.size() < 3) {
      throw engine::ResourceError(entry.file, 0, 0,
                                  "a panel data name is the panel, a screen and a popup (or null) joined by '-'");
    }
    // Parts after the third are ignored, and the set drops repeated pairs.
    states.emplace(std::string(parts[1]), std::string(parts[2]));
  }
}

void Panel::OnStateChanging(const std::string& screen, const std::string& popup) { ProceedStateChange(screen, popup); }

void Panel::OnStateUpdated(const std::string& screen, const std::string& popup) { ProceedStateChange(screen, popup); }

void Panel::ProceedStateChange(const std::string& screen, const std::string& popup) {
  if (!IsStateChangeProceedNeeded()) return;
  if (IsShowAvailableWithStates(screen, popup)) {
    Show();
  } else {
    Hide();
  }
}

bool Panel::IsShowAvailableWithStates(const std::string& screen, const std::string& popup) {
  return states.contains({screen, popup});
}

bool Panel::IsShowAvailableWithStates() {
  const BaseUIStateMachine& machine = BaseUIStateMachine::GetInstance();
  const std::string screen =
      machine.GetCurrentState() != nullptr ? machine.GetCurrentStateName() : std::string(BaseUIStateMachine::noPopup);
  return IsShowAvailableWithStates(screen, std::string(BaseUIStateMachine::noPopup));
}

void Panel::Subscribe() {
  Presentation::Subscribe();
  // One subscription answers for both, as they are taken and left together; a repeated call adds
  // no second callback.
  if (changingSubscription.active()) return;
  BaseUIStateMachine& machine = BaseUIStateMachine::GetInstance();
  changingSubscription.Subscribe(machine.stateChanging, Bind<&Panel::OnStateChanging>(this));
  updatedSubscription.Subscribe(machine.stateUpdated, Bind<&Panel::OnStateUpdated>(this));
}

void Panel::Unsubscribe() {
  Presentation::Unsubscribe();
  LeaveMachine();
}

void Panel::LeaveMachine() {
  // The machine may be gone already when the scene is torn down after it.
  if (BaseUIStateMachine::FindInstance() == nullptr) {
    changingSubscription.Forget();
    updatedSubscription.Forget();
    return;
  }
  changingSubscription.Release();
  updatedSubscription.Release();
}

void Panel::OnDestroy() {
  LeaveMachine();
  Presentation::OnDestroy();
}

}  // namespace Orvane::Panels
