/*
 * Holds the balance and the level's gathered amount in memory and ties them to the application's
 * events. Add and Remove touch memory only; the store sees the result when LevelFinished reaches
 * Save. Load overwrites the balance, so it has to come before any change that should last.
 */
#include "game/flow/CurrencyManager.h"

#include <algorithm>
#include <limits>

#include "framework/resources/StorageManager.h"
#include "game/events/Events.h"

namespace Orvane::Application::Managers {
namespace {

using Orvane::Managers::StorageManager;

// Amounts come from content and the balance from the store unchecked: a sum past the 32-bit range
// stops at its end instead of overflowing.
std::int32_t SaturatingSum(std::int32_t a, std::int64_t b) {
  // Adding in 64 bits keeps the sum exact until the clamp: 2147483647 + 1 gives 2147483648, which
  // comes back as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CurrencyManager::Subscribe() {
  Events::ApplicationLoaded += Bind<&CurrencyManager::OnApplicationLoaded>();
  Events::PreReset += Bind<&CurrencyManager::OnPreReset>();
  Events::LevelFinished += Bind<&CurrencyManager::OnLevelFinished>();
}

void CurrencyManager::OnLevelFinished(int /*level*/) { Save(); }

void CurrencyManager::Load() { state.value = StorageManager::GetInt(currencyStorageKey, 0); }

void CurrencyManager::Save() {
  StorageManager::SetInt(currencyStorageKey, state.value);
  StorageManager::Save();
}

void CurrencyManager::Add(std::int32_t value) {
  state.value = SaturatingSum(state.value, value);
  OnChanged();
}

void CurrencyManager::Remove(std::int32_t value) {
  // Widened before negating, because the negative of -2147483648 does not fit in 32 bits.
  state.value = SaturatingSum(state.value, -static_cast<std::int64_t>(value));
  OnChanged();
}

void CurrencyManager::AddDuringLevel(std::int32_t value) {
  state.valueDuringLevel = SaturatingSum(state.valueDuringLevel, value);
}

void CurrencyManager::OnChanged() { Events::CurrencyChanged.Call(); }

}  // namespace Orvane::Application::Managers
