/*
 * Keeps one static on/off state that is loaded when ApplicationLoaded is raised and written back
 * whenever it changes. GetRotation gates the installed rate function on that state, so callers can
 * read it without testing the switch first. ChangeState and ToggleState raise the specific event
 * before saving and the general one after.
 */
#include "framework/services/Gyroscope.h"

#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"

namespace Orvane {
namespace {
bool NoGyroscope() { return false; }
}  // namespace

void Gyroscope::Initialize() {
  // Fills only an empty slot, so a check installed before initialization survives.
  if (isAvailable == nullptr) isAvailable = &NoGyroscope;
  Subscribe();
}

void Gyroscope::Subscribe() { Events::ApplicationLoaded += Orvane::Bind<&Gyroscope::OnApplicationLoaded>(); }

void Gyroscope::OnApplicationLoaded() {
  // Assigns directly rather than through ChangeState, so loading raises no event and writes
  // nothing back.
  state = static_cast<State>(Managers::StorageManager::GetInt(storageKey, static_cast<std::int32_t>(State::Enabled)));
}

bool Gyroscope::IsAvailable() { return isAvailable != nullptr && isAvailable(); }

engine::Vector3 Gyroscope::GetRotation() {
  if (state != State::Enabled || rotationRate == nullptr) return engine::Vector3();
  return rotationRate();
}

void Gyroscope::RaiseSpecific() {
  if (state == State::Disabled) {
    Events::GyroscopeDisabled.Call();
  } else {
    Events::GyroscopeEnabled.Call();
  }
}

Gyroscope::State Gyroscope::ChangeState(State value) {
  if (value == state) return state;
  state = value;
  RaiseSpecific();
  SaveState();
  Events::GyroscopeStateChanged.Call();
  return state;
}

Gyroscope::State Gyroscope::ToggleState() {
  state = state == State::Disabled ? State::Enabled : State::Disabled;
  RaiseSpecific();
  SaveState();
  Events::GyroscopeStateChanged.Call();
  return state;
}

void Gyroscope::SaveState() {
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(state));
  Managers::StorageManager::Save();
}

}  // namespace Orvane
