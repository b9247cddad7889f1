#pragma once
// Orvane::Application::Managers::CurrencyManager — the game's one soft currency: a persisted
// balance ("values.currency") and a separate count of what was gathered during the current level.
//
// The balance loads when the application has loaded and is written only at the end of a level
// (success or failure), so a change made outside a level is stored at the next level end. Every
// change of the balance raises CurrencyChanged; loading it raises nothing. What is gathered
// during a level is discarded at every reset and never reaches the balance. The balance has no
// lower bound. All state is static, in one place. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Managers {

namespace detail {
// The manager's static state, all in one place.
struct CurrencyState {
  std::int32_t value = 0;
  std::int32_t valueDuringLevel = 0;
};
}  // namespace detail

class CurrencyManager : public StaticInitialization<CurrencyManager> {
 public:
  static constexpr std::string_view currencyStorageKey = "values.currency";

  /// OnApplicationLoaded to ApplicationLoaded, OnPreReset to PreReset, OnLevelFinished to
  /// LevelFinished.
  static void Subscribe();
  static void OnApplicationLoaded() { Load(); }
  /// Forgets what was gathered during the level.
  static void OnPreReset() { state.valueDuringLevel = 0; }
  /// Save(); the level number is not used.
  static void OnLevelFinished(int level);

  /// The balance = the stored "values.currency" (0 when absent). Raises nothing.
  static void Load();
  /// Stores the balance under "values.currency" and saves the store.
  static void Save();

  /// Balance += value, then CurrencyChanged.
  static void Add(std::int32_t value);
  /// Balance -= value (it may go below 0), then CurrencyChanged.
  static void Remove(std::int32_t value);
  /// Adds to what was gathered during the level; raises nothing.
  static void AddDuringLevel(std::int32_t value);
  static std::int32_t Get() { return state.value; }
  static std::int32_t GetValueDuringLevel() { return state.valueDuringLevel; }
  /// Raises CurrencyChanged.
  static void OnChanged();

 private:
  friend StaticInitialization<CurrencyManager>;
  static void Initialize() { Subscribe(); }

  static inline detail::CurrencyState state;
};

}  // namespace Orvane::Application::Managers
