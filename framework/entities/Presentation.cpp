/*
 * Drives a presentation between hidden and shown through paired start and finish hooks. Show and
 * Hide run the start hook, then either wait in a tween sequence or finish at once; the instant
 * variants and the reset handler call both hooks back to back. The paths share isCreated, the
 * animation flags, contentLocked and the button list, which must be collected before it is locked.
 */
#include "framework/entities/Presentation.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/kernel/Events.h"

namespace Orvane::Presentations {
namespace {

void Run(const Presentation::Action& action) {
  if (action) action();
}

}  // namespace

void Presentation::VisitFields(engine::FieldVisitor& v, Presentation& p) {
  if constexpr (engine::HasVisitFields<Entities::Node>) Entities::Node::VisitFields(v, p);
  v.Field("shouldLockContentOnStartShowing", p.shouldLockContentOnStartShowing);
  v.Field("orderInParent", p.orderInParent);
  v.Field("showingAnimationTime", p.showingAnimationTime);
  v.Field("hidingAnimationTime", p.hidingAnimationTime);
}

void Presentation::Show(Action action) {
  if (!IsShowAvailable()) return;
  if (isCreated) {
    // A second Show while the first still animates also lands here: its action runs now, without
    // waiting for that show to finish.
    if (!hideAnimationRunning) {
      Run(action);
      return;
    }
    // The hide finishes now (its own completion, pending in a sequence, dies with the dispose).
    OnStartHiding();
    OnFinishHiding();
  }
  // isCreated is false here, either from the start or because OnFinishHiding has just disposed the
  // node.
  Create(true);
  OnStartShowing();
  if (showingAnimationTime > 0.0f) {
    // The handle is cleared before the hook and action run, so a Hide called from either finds no
    // pending show to destroy.
    showingTween = Sequence({Delay(showingAnimationTime), Finish([this, action = std::move(action)] {
                               showingTween = {};
                               OnFinishShowing();
                               Run(action);
                             })});
  } else {
    OnFinishShowing();
    Run(action);
  }
}

void Presentation::Hide(Action action) {
  if (!isCreated) return;
  // Passing false kills the sequence without completing it. With a showing time of 1 second and a
  // Hide after 0.4, the show's finish hook and action never run.
  if (showingTween.IsValid()) DestroySequence(showingTween, false);
  showingTween = {};
  OnStartHiding();
  if (hidingAnimationTime > 0.0f) {
    Sequence({Delay(hidingAnimationTime), Finish([this, action = std::move(action)] {
                OnFinishHiding();
                Run(action);
              })});
  } else {
    OnFinishHiding();
    Run(action);
  }
}

void Presentation::Toggle(Action action) {
  if (isCreated) {
    Hide(std::move(action));
  } else {
    Show(std::move(action));
  }
}

void Presentation::InstantShow() {
  if (!IsShowAvailable() || isCreated) return;
  OnStartShowing();
  OnFinishShowing();
}

void Presentation::InstantHide() {
  if (!isCreated) return;
  OnStartHiding();
  OnFinishHiding();
}

void Presentation::OnStartShowing() {
  showAnimationRunning = true;
  СollectInteractableButtons();
  // The buttons must be collected by now, because locking walks that list.
  if (shouldLockContentOnStartShowing && !contentLocked) LockContent();
}

void Presentation::OnFinishShowing() {
  showAnimationRunning = false;
  if (contentLocked) UnlockContent();
}

void Presentation::OnStartHiding() {
  hideAnimationRunning = true;
  if (!contentLocked) LockContent();
}

void Presentation::OnFinishHiding() {
  hideAnimationRunning = false;
  // Buttons are enabled again before the node is disposed, so they are not left disabled while it
  // is hidden.
  UnlockContent();
  Dispose();
}

void Presentation::LockContent() {
  contentLocked = true;
  LockButtons();
}

void Presentation::UnlockContent() {
  contentLocked = false;
  UnlockButtons();
}

void Presentation::LockButtons() {
  for (Entities::Button* button : _interactableButtons) button->DisableInteractions();
}

void Presentation::UnlockButtons() {
  for (Entities::Button* button : _interactableButtons) button->EnableInteractions();
}

void Presentation::СollectInteractableButtons() {
  ClearInteractableButtons();
  gameObject().GetComponentsInChildren<Entities::Button>(_interactableButtons, true);
}

void Presentation::Subscribe() {
  Node::Subscribe();
  resetSubscription.Subscribe(Events::PreReset, Bind<&Presentation::OnPreReset>(this));
}

void Presentation::Unsubscribe() {
  Node::Unsubscribe();
  resetSubscription.Release();
}

void Presentation::OnPreReset() {
  if (IsHideOnResetNeeded() && isCreated) {
    // Calling the hooks directly skips hidingAnimationTime, so the hide is over before this
    // handler returns.
    OnStartHiding();
    OnFinishHiding();
  }
}

void Presentation::Start() {
  // The flag is settled first; Dispose(false) then hides the node without its dispose hook.
  isCreated = !IsDisposeOnStartNeeded();
  if (!isCreated) Dispose(false);
}

void Presentation::OnDestroy() {
  // A presentation destroyed while still subscribed would be called at the next reset.
  resetSubscription.Release();
  Node::OnDestroy();
}

}  // namespace Orvane::Presentations
