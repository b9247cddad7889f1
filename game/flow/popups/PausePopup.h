#pragma once
// Orvane::Application::Popups::PausePopup — the pause popup over a running level: Resume, the
// settings, and back to the menu. While it is open game time stands still (the world's time
// scale is 0, so the physics, tweens and animations wait) and the music is ducked: it plays on,
// quieter, and comes back up when the popup closes (MusicDuck).
//
// It opens from the game screen's pause button, from Back (Esc) during a level, and when the
// application loses focus during a level (unless the settings turned that off); Back or Resume
// closes it. "Menu" gives the level up: the game resets, which builds the level again behind
// the menu (nothing is saved: the level number stays).

#include "engine/resources/ObjectRef.h"
#include "game/flow/popups/Popup.h"

namespace engine {
class FieldVisitor;
}

namespace Orvane::Entities {
class Button;
}

namespace Orvane::Application::Popups {

class PausePopup : public Popup {
 public:
  // Template fields, in order.
  engine::ComponentRef<Entities::Button> buttonResume;
  engine::ComponentRef<Entities::Button> buttonSettings;
  engine::ComponentRef<Entities::Button> buttonMenu;

  static void VisitFields(engine::FieldVisitor& v, PausePopup& p);

  void OnResumeClick();
  void OnSettingsClick();
  void OnMenuClick();

  /// Game time stops and the music ducks.
  void OnStartShowing() override;
  /// Game time runs again and the music comes back to its volume.
  void OnStartHiding() override;

  /// Whether game time is stopped by the popup.
  static bool IsPaused() { return paused; }

 protected:
  void Awake() override;

 private:
  static void SetPaused(bool value);
  static inline bool paused = false;
};

}  // namespace Orvane::Application::Popups
