#pragma once
// Orvane::Panels::Panel — a presentation that is no state of its own: whenever the UI machine
// changes screen or opens or closes a popup, it shows itself if the (screen, popup) pair is one of
// its states and hides itself otherwise.
//
// Its states come from the names of the text resources under "Prefabs/UI/Panels/data" (their
// content is ignored): a name is the panel's class name, a screen name and a popup name (or
// "null" for no popup) joined by hyphens. "Currency-Game-null" shows the Currency panel on the
// Game screen when no popup is open. A name with the panel's prefix but fewer than three parts
// is an error naming the file. The UI machine must exist when the panel subscribes.

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "framework/entities/Presentation.h"
#include "framework/kernel/Subscription.h"
#include "framework/statemachines/MulticastAction.h"

namespace Orvane::Panels {

class Panel : public Presentations::Presentation {
 public:
  static constexpr std::string_view dataFilesPath = "Prefabs/UI/Panels/data";

  ~Panel() override = 0;

  /// The (screen, popup) pairs the panel shows on.
  const std::set<std::pair<std::string, std::string>>& GetStates() const { return states; }

  // --- Virtual operations, in slot order ------------------------------------------------------

  /// ProceedStateChange(screen, popup): the machine's stateChanging and stateUpdated callbacks.
  virtual void OnStateChanging(const std::string& screen, const std::string& popup);
  virtual void OnStateUpdated(const std::string& screen, const std::string& popup);
  /// If IsStateChangeProceedNeeded(): Show() when the pair is one of the states, else Hide().
  virtual void ProceedStateChange(const std::string& screen, const std::string& popup);
  virtual bool IsStateChangeProceedNeeded() { return true; }
  virtual bool IsShowAvailableWithStates(const std::string& screen, const std::string& popup);
  /// With the UI machine's current state's name (none: "null") and "null".
  virtual bool IsShowAvailableWithStates();

  /// The presentation's subscriptions, then OnStateChanging to the UI machine's stateChanging
  /// and OnStateUpdated to its stateUpdated.
  void Subscribe() override;
  /// The presentation's unsubscriptions, then both callbacks leave the UI machine.
  void Unsubscribe() override;

 protected:
  /// The creation step: reads the states from the data file names.
  void Awake() override;
  void OnDestroy() override;

  std::set<std::pair<std::string, std::string>> states;

 private:
  void LeaveMachine();

  using MachineSubscription = Subscription<MulticastAction<std::string, std::string>,
                                           MulticastAction<std::string, std::string>::Callback>;
  MachineSubscription changingSubscription;  ///< OnStateChanging on the UI machine's stateChanging
  MachineSubscription updatedSubscription;   ///< OnStateUpdated on its stateUpdated
};

}  // namespace Orvane::Panels
