/*
 * Passes typed reads and writes to a single preferences store and keeps a disk that refuses writes
 * from ending the game. Nearly all access goes through Open, which initialises the store first.
 * Initialisation and Save share one flag, so an outage is logged once and its end is logged once
 * too.
 */
#include "framework/resources/StorageManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/prefs/Prefs.h"

namespace Orvane::Managers {
namespace {

// Empty until Initialize knows the data directory; Open may dereference it only after
// EnsureInitialized.
std::optional<engine::Prefs>& Store() {
  static std::optional<engine::Prefs> store;
  return store;
}

// Whether the player has been told that progress cannot be saved; said once per outage.
bool& Told() {
  static bool told = false;
  return told;
}

void TellCannotSave(const std::string& why) {
  if (Told()) return;
  Told() = true;
  engine::Log::Error("Progress cannot be saved: " + why +
                     " The game goes on with what is stored and saves again once the disk has room.");
}

engine::Prefs& Open() {
  StorageManager::EnsureInitialized();
  return *Store();
}

}  // namespace

void StorageManager::Initialize() {
  const std::filesystem::path& directory = engine::Paths::EnsureDataDirectory();
  Store().emplace(directory / fileName);
  // Cleared before the check below, so a problem found while opening is reported.
  Told() = false;
  if (!Store()->WriteProblem().empty()) TellCannotSave(Store()->WriteProblem());
}

std::int32_t StorageManager::GetInt(std::string_view key, std::int32_t value) { return Open().GetInt(key, value); }
float StorageManager::GetFloat(std::string_view key, float value) { return Open().GetFloat(key, value); }
std::string StorageManager::GetString(std::string_view key, std::string_view value) {
  return Open().GetString(key, value);
}
// Only a stored 1 reads as true; a stored 2 gives false even when the default is true.
bool StorageManager::GetBool(std::string_view key, bool value) { return GetInt(key, value ? 1 : 0) == 1; }

void StorageManager::SetInt(std::string_view key, std::int32_t value) { Open().SetInt(key, value); }
void StorageManager::SetFloat(std::string_view key, float value) { Open().SetFloat(key, value); }
void StorageManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
void StorageManager::SetString(std::string_view key, std::string_view value) { Open().SetString(key, value); }

// Adding 1 to a stored 2147483647 stores -2147483648.
void StorageManager::IncreaseInt(std::string_view key, std::int32_t value) {
  // Wraps like the 32-bit arithmetic it models instead of overflowing.
  SetInt(key, static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(key, 0)) + static_cast<std::uint32_t>(value)));
}

// Wraps the same way downwards: -2147483648 less 1 stores 2147483647.
void StorageManager::DecreaseInt(std::string_view key, std::int32_t value) {
  SetInt(key, static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(key, 0)) - static_cast<std::uint32_t>(value)));
}

void StorageManager::Remove(std::string_view key) { Open().DeleteKey(key); }
bool StorageManager::HasKey(std::string_view key) { return Open().HasKey(key); }

bool StorageManager::Save() {
  try {
    Open().Save();
  } catch (const engine::PrefsUnavailableError& e) {
    // A full or read-only disk must not end the game; the changes wait for the next Save.
    TellCannotSave(e.what());
    return false;
  } catch (const engine::PrefsError& e) {
    // Logged on each failure, without touching the once-per-outage flag.
    engine::Log::Error(e.what());
    return false;
  }
  // A success after a reported outage rearms the warning for the next one.
  if (Told()) {
    Told() = false;
    engine::Log::Info("Progress is saved again.");
  }
  return true;
}

void StorageManager::Clear() {
  Open().DeleteAll();
  Save();
}

std::filesystem::path StorageManager::FilePath() { return Open().Path(); }

}  // namespace Orvane::Managers
