#pragma once
// Orvane::Presentations::Presentation — a piece of user interface under the canvas that is shown
// and hidden with timed animations, locks its buttons while it animates and hides itself when
// the game resets. Screens and popups (Screen.h, Popup.h) are bound to the UI machine's state of
// their class's name; panels (Panel.h) follow the machine's screen and popup changes.
//
// Shown means created (the node's isCreated: active). Show() runs OnStartShowing, then, after
// showingAnimationTime seconds (at once when 0 or less), OnFinishShowing and the caller's action;
// Hide() likewise with hidingAnimationTime, OnStartHiding and OnFinishHiding, which disposes the
// node. Showing during a hide completes the hide at once and shows again from the start; hiding
// during a show cancels the pending show completion (its action is never called). The buttons
// found on the presentation and below it (inactive ones included) at the start of each show are
// disabled from the start of a show (when shouldLockContentOnStartShowing) until it finishes, and
// from the start of a hide until it finishes.
//
// On its first frame a presentation hides itself without its dispose hook, unless
// IsDisposeOnStartNeeded() is false (it then counts as shown as placed). A shown presentation
// whose IsHideOnResetNeeded() is true is hidden instantly on every PreReset.
//
// Derived classes override the hooks and call the base's. Main thread only.

#include <functional>
#include <vector>

#include "engine/tween/Sequence.h"
#include "framework/entities/Node.h"
#include "framework/kernel/Subscription.h"
#include "framework/statemachines/IPresentation.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Entities {
class Button;
}  // namespace Orvane::Entities

namespace Orvane::Presentations {

class Presentation : public Entities::Node, public IPresentation {
 public:
  /// What Show and Hide call once they complete; may be empty.
  using Action = std::function<void()>;

  Presentation() = default;
  ~Presentation() override = default;

  // Fields set by templates, in order.
  bool shouldLockContentOnStartShowing = true;  ///< lock the buttons while the show runs
  int orderInParent = 0;                        ///< order of creation under the canvas (ascending)
  float showingAnimationTime = 0.0f;            ///< seconds from the start of showing to its finish
  float hidingAnimationTime = 0.0f;             ///< seconds from the start of hiding to its finish

  static void VisitFields(engine::FieldVisitor& v, Presentation& p);

  /// Show(nullptr) / Hide(nullptr).
  void Show() override { Show(nullptr); }
  void Hide() override { Hide(nullptr); }
  /// Shows it (see above); nothing, and no action, when IsShowAvailable() is false. Already shown
  /// and not hiding: the action runs at once and no animation restarts.
  void Show(Action action);
  /// Hides it (see above); nothing, and no action, when it is not shown.
  void Hide(Action action);
  /// The showing hooks without creating the node, when the show is available and it is hidden.
  void InstantShow();
  /// The hiding hooks at once, when it is shown.
  void InstantHide();
  /// Sets / clears contentLocked and locks / unlocks the buttons.
  void LockContent();
  void UnlockContent();
  /// DisableInteractions() / EnableInteractions() on every collected button.
  void LockButtons();
  void UnlockButtons();

  bool IsShowAnimationRunning() const { return showAnimationRunning; }
  bool IsHideAnimationRunning() const { return hideAnimationRunning; }
  /// The buttons collected at the start of the last show.
  const std::vector<Entities::Button*>& GetInteractableButtons() const { return _interactableButtons; }

  // --- Virtual operations, in slot order ------------------------------------------------------

  /// Hide(action) when shown, else Show(action).
  virtual void Toggle(Action action);
  virtual void OnStartShowing();
  virtual void OnFinishShowing();
  virtual void OnStartHiding();
  virtual void OnFinishHiding();
  virtual bool IsContentLocked() { return contentLocked; }
  // The first letter is the Cyrillic capital Es (U+0421), as the system's vocabulary spells it.
  virtual void СollectInteractableButtons();
  virtual void ClearInteractableButtons() { _interactableButtons.clear(); }
  virtual bool IsShowAvailable() { return true; }
  virtual bool IsDisposeOnStartNeeded() { return true; }
  virtual bool IsHideOnResetNeeded() { return true; }

  /// The node's state-method subscriptions, then OnPreReset to Events::PreReset.
  void Subscribe() override;
  /// The node's unsubscriptions, then OnPreReset leaves Events::PreReset.
  void Unsubscribe() override;
  /// Hides instantly (no animation) when shown and IsHideOnResetNeeded().
  void OnPreReset();

 protected:
  /// The start step: hidden unless IsDisposeOnStartNeeded() is false.
  void Start() override;
  void OnDestroy() override;

  std::vector<Entities::Button*> _interactableButtons;
  engine::Sequence showingTween;  ///< the pending completion of the current show
  bool contentLocked = false;
  bool showAnimationRunning = false;
  bool hideAnimationRunning = false;

 private:
  EventSubscription<> resetSubscription;  ///< OnPreReset on Events::PreReset while subscribed
};

}  // namespace Orvane::Presentations
