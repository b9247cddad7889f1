/*
 * Keeps the advert switch in one static state. Enable and Disable set it, write it to storage and
 * only then raise their event, so a listener that reads the state already sees the new value.
 */
#include "framework/services/Ad.h"

#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"

namespace Orvane {

void Ad::Subscribe() { Events::ApplicationLoaded += Orvane::Bind<&Ad::OnApplicationLoaded>(); }

void Ad::OnApplicationLoaded() {
  state = static_cast<State>(Managers::StorageManager::GetInt(storageKey, 0));
}

void Ad::Enable() {
  state = State::Enabled;
  SaveState();
  Events::AdEnabled.Call();
}

void Ad::Disable() {
  state = State::Disabled;
  SaveState();
  Events::AdDisabled.Call();
}

void Ad::SaveState() {
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(state));
  Managers::StorageManager::Save();
}

void Ad::SetState(State value) { state = value; }

void Ad::ChangeState(State value) {
  // Setting the current state again ends here, so it neither saves nor raises an event.
  if (value == state) return;
  if (value == State::Disabled) {
    Disable();
  } else {
    Enable();
  }
}

void Ad::ToggleState() {
  if (state == State::Disabled) {
    Enable();
  } else {
    Disable();
  }
}

}  // namespace Orvane
