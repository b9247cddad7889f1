/*
 * Shows the player's switches as buttons with text labels and flips them on click. The popup keeps
 * no copy of any switch: a click changes the service or the stored value, then Refresh reads
 * everything back and rewrites all the labels. The pause-on-focus-loss switch has no service of
 * its own, so two static methods here read and write it in storage, where other code can ask for
 * it without a popup.
 */
#include "game/flow/popups/SettingsPopup.h"

#include "engine/resources/Fields.h"
#include "engine/ui/Text.h"
#include "framework/entities/Button.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Gyroscope.h"
#include "framework/services/Music.h"
#include "framework/services/Permissions.h"
#include "framework/services/Sound.h"
#include "framework/services/Vibration.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Popups {

namespace {

// Builds the whole text from the name and the state: "Music" with true gives "Music: on", with
// false "Music: off".
void Label(engine::ComponentRef<engine::Text>& label, const char* name, bool on) {
  label->SetText(std::string(name) + (on ? ": on" : ": off"));
}

}  // namespace

void SettingsPopup::VisitFields(engine::FieldVisitor& v, SettingsPopup& p) {
  Presentation::VisitFields(v, p);
  v.Field("buttonMusic", p.buttonMusic);
  v.Field("labelMusic", p.labelMusic);
  v.Field("buttonSound", p.buttonSound);
  v.Field("labelSound", p.labelSound);
  v.Field("buttonVibration", p.buttonVibration);
  v.Field("labelVibration", p.labelVibration);
  v.Field("buttonGyroscope", p.buttonGyroscope);
  v.Field("labelGyroscope", p.labelGyroscope);
  v.Field("buttonAds", p.buttonAds);
  v.Field("labelAds", p.labelAds);
  v.Field("buttonPauseOnFocusLoss", p.buttonPauseOnFocusLoss);
  v.Field("labelPauseOnFocusLoss", p.labelPauseOnFocusLoss);
  v.Field("buttonPrivacy", p.buttonPrivacy);
  v.Field("buttonClose", p.buttonClose);
}

// Checks every reference by name before the first click is bound, because the lines after the loop
// and Refresh dereference them without a test. A new button or label needs a row in this table as
// well as a line in VisitFields.
void SettingsPopup::Awake() {
  Popup::Awake();
  const struct {
    bool set;
    const char* name;
  } required[] = {
      {bool(buttonMusic), "buttonMusic"},         {bool(labelMusic), "labelMusic"},
      {bool(buttonSound), "buttonSound"},         {bool(labelSound), "labelSound"},
      {bool(buttonVibration), "buttonVibration"}, {bool(labelVibration), "labelVibration"},
      {bool(buttonGyroscope), "buttonGyroscope"}, {bool(labelGyroscope), "labelGyroscope"},
      {bool(buttonAds), "buttonAds"},             {bool(labelAds), "labelAds"},
      {bool(buttonPauseOnFocusLoss), "buttonPauseOnFocusLoss"},
      {bool(labelPauseOnFocusLoss), "labelPauseOnFocusLoss"},
      {bool(buttonPrivacy), "buttonPrivacy"},     {bool(buttonClose), "buttonClose"},
  };
  for (const auto& r : required) RequireField(*this, "SettingsPopup", r.set, r.name);
  buttonMusic->pointerClick += Bind<&SettingsPopup::OnMusicClick>(this);
  buttonSound->pointerClick += Bind<&SettingsPopup::OnSoundClick>(this);
  buttonVibration->pointerClick += Bind<&SettingsPopup::OnVibrationClick>(this);
  buttonGyroscope->pointerClick += Bind<&SettingsPopup::OnGyroscopeClick>(this);
  buttonAds->pointerClick += Bind<&SettingsPopup::OnAdsClick>(this);
  buttonPauseOnFocusLoss->pointerClick += Bind<&SettingsPopup::OnPauseOnFocusLossClick>(this);
  buttonPrivacy->pointerClick += Bind<&SettingsPopup::OnPrivacyClick>(this);
  buttonClose->pointerClick += Bind<&SettingsPopup::OnCloseClick>(this);
}

// The stored number is inverted: a missing key reads as 0 and gives true, a stored 1 gives false.
bool SettingsPopup::IsPauseOnFocusLossEnabled() {
  return Orvane::Managers::StorageManager::GetInt(pauseOnFocusLossKey, 0) == 0;  // 0: Enabled, as every switch
}

// Mirrors the reading above, so true stores 0 and false stores 1. Save follows at once, so the
// choice does not wait for some later save.
void SettingsPopup::SetPauseOnFocusLoss(bool enabled) {
  Orvane::Managers::StorageManager::SetInt(pauseOnFocusLossKey, enabled ? 0 : 1);
  Orvane::Managers::StorageManager::Save();
}

void SettingsPopup::Refresh() {
  // Music reads as on in every state except Disabled, while the switches below read as on only
  // when Enabled. A music state that is neither would therefore still show "Music: on".
  Label(labelMusic, "Music", Music::state != Music::State::Disabled);
  Label(labelSound, "Sound", Sound::state == Sound::State::Enabled);
  Label(labelVibration, "Vibration", Vibration::state == Vibration::State::Enabled);
  Label(labelGyroscope, "Gyroscope", Gyroscope::state == Gyroscope::State::Enabled);
  Label(labelAds, "Ads", Ad::state == Ad::State::Enabled);
  Label(labelPauseOnFocusLoss, "Pause when away", IsPauseOnFocusLossEnabled());
  // Asked on each refresh, so the button can appear or go after any switch is clicked, not just
  // when the popup opens.
  const bool privacy = Permissions::IsPrivacySettingsAvailable();
  if (privacy) {
    buttonPrivacy->Activate();
  } else {
    buttonPrivacy->Deactivate();
  }
}

// The switches live outside the popup and may have changed since it was last shown, so the labels
// are rewritten on every showing.
void SettingsPopup::OnStartShowing() {
  Popup::OnStartShowing();
  Refresh();
}

// The toggle comes first, since Refresh shows whatever state it finds; the other switch handlers
// keep the same order.
void SettingsPopup::OnMusicClick() {
  Music::ToggleState();
  Refresh();
}
void SettingsPopup::OnSoundClick() {
  Sound::ToggleState();
  Refresh();
}
void SettingsPopup::OnVibrationClick() {
  Vibration::ToggleState();
  Refresh();
}
void SettingsPopup::OnGyroscopeClick() {
  Gyroscope::ToggleState();
  Refresh();
}
void SettingsPopup::OnAdsClick() {
  Ad::ToggleState();
  Refresh();
}
void SettingsPopup::OnPauseOnFocusLossClick() {
  // Flips the stored value: from 0 the reading is true, so false is passed, 1 is stored and the
  // label becomes "Pause when away: off".
  SetPauseOnFocusLoss(!IsPauseOnFocusLossEnabled());
  Refresh();
}
// No refresh follows, as the labels do not show the privacy choice.
void SettingsPopup::OnPrivacyClick() { Permissions::ShowPrivacySettings(); }
void SettingsPopup::OnCloseClick() { BaseUIStateMachine::GetInstance().CloseCurrentPopup(); }

}  // namespace Orvane::Application::Popups
