#pragma once
// Orvane::Application::Screens::Game — the screen of the global Game phase. Its two buttons end
// the level at once (failed, succeeded) and exist for testing only: they are active exactly while
// develop mode is reported enabled, which this game never reports.

#include "engine/resources/ObjectRef.h"
#include "game/flow/screens/Screen.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Entities {
class Button;
}  // namespace Orvane::Entities

namespace Orvane::Application::Screens {

class Game : public Screen {
 public:
  // Template fields, in order.
  engine::ComponentRef<Entities::Button> buttonRestart;  ///< fails the level
  engine::ComponentRef<Entities::Button> buttonSucceed;  ///< succeeds the level
  engine::ComponentRef<Entities::Button> buttonPause;    ///< opens the pause popup (optional)

  static void VisitFields(engine::FieldVisitor& v, Game& g);

  /// Both buttons active when develop mode is enabled, else both inactive.
  void SetButtonResetActualState();
  virtual void OnDevelopEnabled() { SetButtonResetActualState(); }
  virtual void OnDevelopDisabled() { SetButtonResetActualState(); }
  /// The buttons' clicks: LevelsManager::PerformLevelFailed() / PerformLevelSucceed().
  void OnLevelRestartButtonClick();
  void OnLevelSucceedButtonClick();
  /// The pause button's click: the pause popup.
  void OnPauseButtonClick();

  /// The presentation's subscriptions, then DevelopEnabled and DevelopDisabled.
  void Subscribe() override;
  /// The presentation's unsubscriptions, then both develop events left.
  void Unsubscribe() override;

 protected:
  /// The creation step: the buttons' clicks bound, then SetButtonResetActualState().
  void Awake() override;
  void OnDestroy() override;

 private:
  void LeaveEvents();

  EventSubscription<> developEnabledSubscription;   ///< OnDevelopEnabled on DevelopEnabled
  EventSubscription<> developDisabledSubscription;  ///< OnDevelopDisabled on DevelopDisabled
};

}  // namespace Orvane::Application::Screens
