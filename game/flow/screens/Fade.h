#pragma once
// Orvane::Application::Screens::Fade — the black fade that covers the reset between two levels.
//
// RequestBlackFadeReset switches the UI machine to this screen (a request while it is already the
// current screen changes nothing, so one fade makes one return to Menu). Showing fades the
// full-screen black `background` in over showingAnimationTime; once it is black the global
// machine changes to Menu, which rebuilds the level underneath, and the screen hides itself: the
// background stays black for `stayTime`, then fades out over hidingAnimationTime. The screen is
// not hidden by resets. As a presentation its hide completes hidingAnimationTime after it began,
// which deactivates it and ends whatever is left of the background's fade.

#include "engine/resources/ObjectRef.h"
#include "game/flow/screens/Screen.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Application::Screens {

class Fade : public Screen {
 public:
  // Template fields, in order.
  engine::ComponentRef<Entities::Node> background;  ///< the full-screen black image
  float stayTime = 0.0f;                            ///< seconds the black stays once hiding starts

  static void VisitFields(engine::FieldVisitor& v, Fade& f);

  /// The UI machine's ChangeScreen<Fade>().
  virtual void OnRequestBlackFadeReset();

  bool IsHideOnResetNeeded() override { return false; }
  /// The presentation's subscriptions, then OnRequestBlackFadeReset to RequestBlackFadeReset.
  void Subscribe() override;
  void Unsubscribe() override;
  /// The background from transparent to black, then global Menu and Hide().
  void OnStartShowing() override;
  /// The background waits stayTime, then fades out.
  void OnStartHiding() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LeaveEvents();

  EventSubscription<> requestSubscription;  ///< OnRequestBlackFadeReset on RequestBlackFadeReset
};

}  // namespace Orvane::Application::Screens
