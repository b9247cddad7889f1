/*
 * Enable and Disable write the develop switch to storage, save it and then raise the matching
 * event, so handlers run after the write.
 */
#include "framework/resources/Develop.h"

#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"

namespace Orvane {

void Develop::SetStateValue(State value) {
  // Stored as the enumerator's number: Enabled is 0, Disabled is 1.
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(value));
  Managers::StorageManager::Save();
}

void Develop::Enable() {
  SetStateValue(State::Enabled);
  Events::DevelopEnabled.Call();
}

void Develop::Disable() {
  SetStateValue(State::Disabled);
  Events::DevelopDisabled.Call();
}

Develop::State Develop::ChangeState(State value) {
  if (value == State::Enabled) Enable();
  return state();
}

Develop::State Develop::ToggleState() {
  Enable();
  return state();
}

}  // namespace Orvane
