/*
 * Keeps the vibration switch and sends requests to the device while it is on. Initialization
 * chooses the functions behind vibrate and isAvailable, the native ones when a plugin is
 * installed, and the stored switch is read once the application has loaded. A request passes the
 * switch first and then, with the native functions, a minimum interval.
 */
#include "framework/services/Vibration.h"

#include <array>

#include "framework/kernel/Events.h"
#include "framework/kernel/NativePlugin.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/StorageManager.h"
#include "framework/resources/Times.h"

namespace Orvane {
namespace {

bool NeverAvailable() { return false; }

// The time of the last request sent to the device, in milliseconds (0: none yet).
std::int64_t lastSentMilliseconds = 0;

void NativeVibrate(Vibration::Style style) {
  const std::int64_t now = Times::NowMilliseconds();
  // Requests that come too soon are dropped, not queued, and do not restart the interval; one
  // exactly the interval after the last sent goes through.
  if (now - lastSentMilliseconds < Vibration::minimumIntervalMilliseconds) return;
  lastSentMilliseconds = now;
  const std::array<Native::Value, 1> arguments{static_cast<std::int32_t>(style)};
  Native::NativePlugin::Call(Native::Vibration::className, Native::Vibration::vibrate, arguments);
}

bool NativeIsAvailable() {
  return Native::NativePlugin::Call(Native::Vibration::className, Native::Vibration::isAvailable).AsBool(false);
}

}  // namespace

void Vibration::Initialize() {
  // Keeps a function assigned earlier, though an installed plugin replaces it on the next line.
  if (isAvailable == nullptr) isAvailable = &NeverAvailable;
  if (Native::NativePlugin::IsInstalled()) InstallNativeBridge();
  Subscribe();
}

void Vibration::InstallNativeBridge() {
  vibrate = &NativeVibrate;
  isAvailable = &NativeIsAvailable;
}

void Vibration::Subscribe() { Events::ApplicationLoaded += Orvane::Bind<&Vibration::OnApplicationLoaded>(); }

void Vibration::OnApplicationLoaded() {
  const bool byDefault = Managers::SettingsManager::settings().vibration.isEnableByDefault;
  const State fallback = byDefault ? State::Enabled : State::Disabled;
  state = static_cast<State>(Managers::StorageManager::GetInt(storageKey, static_cast<std::int32_t>(fallback)));
  // Changes the state in memory; the stored choice stays as it was until the next save.
  if (!IsAvailable()) state = State::Disabled;
}

bool Vibration::IsAvailable() { return isAvailable != nullptr && isAvailable(); }

void Vibration::Vibrate(Style style) {
  if (state == State::Enabled && vibrate != nullptr) vibrate(style);
}

void Vibration::RaiseSpecific() {
  if (state == State::Disabled) {
    Events::VibrationDisabled.Call();
  } else {
    Events::VibrationEnabled.Call();
  }
}

Vibration::State Vibration::ChangeState(State value) {
  if (value == state) return state;
  state = value;
  // The specific event is raised before the save and the general one after it, so handlers of the
  // latter find the new value in storage.
  RaiseSpecific();
  SaveState();
  Events::VibrationStateChanged.Call();
  return state;
}

Vibration::State Vibration::ToggleState() {
  state = state == State::Disabled ? State::Enabled : State::Disabled;
  RaiseSpecific();
  SaveState();
  Events::VibrationStateChanged.Call();
  return state;
}

void Vibration::SaveState() {
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(state));
  Managers::StorageManager::Save();
}

}  // namespace Orvane
