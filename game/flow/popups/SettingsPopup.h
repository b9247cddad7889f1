#pragma once
// Orvane::Application::Popups::SettingsPopup — the player's switches, from the menu's settings
// button and from the pause popup: music, sound, vibration, gyroscope, adverts (each the
// framework's switch, stored under its own key), pausing when the game loses focus (stored under
// "states.pauseOnFocusLoss"), and the privacy choice of the publisher's SDK (shown only where a
// bridge offers it). Each switch is a button whose label says its state; Close (or Back) closes
// the popup.

#include <string>
#include <string_view>

#include "engine/resources/ObjectRef.h"
#include "game/flow/popups/Popup.h"

namespace engine {
class FieldVisitor;
class Text;
}  // namespace engine

namespace Orvane::Entities {
class Button;
}

namespace Orvane::Application::Popups {

class SettingsPopup : public Popup {
 public:
  static constexpr std::string_view pauseOnFocusLossKey = "states.pauseOnFocusLoss";

  // Template fields, in order: each switch's button and its label.
  engine::ComponentRef<Entities::Button> buttonMusic;
  engine::ComponentRef<engine::Text> labelMusic;
  engine::ComponentRef<Entities::Button> buttonSound;
  engine::ComponentRef<engine::Text> labelSound;
  engine::ComponentRef<Entities::Button> buttonVibration;
  engine::ComponentRef<engine::Text> labelVibration;
  engine::ComponentRef<Entities::Button> buttonGyroscope;
  engine::ComponentRef<engine::Text> labelGyroscope;
  engine::ComponentRef<Entities::Button> buttonAds;
  engine::ComponentRef<engine::Text> labelAds;
  engine::ComponentRef<Entities::Button> buttonPauseOnFocusLoss;
  engine::ComponentRef<engine::Text> labelPauseOnFocusLoss;
  engine::ComponentRef<Entities::Button> buttonPrivacy;
  engine::ComponentRef<Entities::Button> buttonClose;

  static void VisitFields(engine::FieldVisitor& v, SettingsPopup& p);

  /// Whether losing focus during a level opens the pause popup (stored; on when never set).
  static bool IsPauseOnFocusLossEnabled();
  static void SetPauseOnFocusLoss(bool enabled);

  void OnMusicClick();
  void OnSoundClick();
  void OnVibrationClick();
  void OnGyroscopeClick();
  void OnAdsClick();
  void OnPauseOnFocusLossClick();
  void OnPrivacyClick();
  void OnCloseClick();

  /// Every label refreshed from the switches; the privacy button only with a bridge.
  void Refresh();
  void OnStartShowing() override;

 protected:
  void Awake() override;
};

}  // namespace Orvane::Application::Popups
