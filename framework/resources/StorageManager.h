#pragma once
// Orvane::Managers::StorageManager — the application's typed key-value store that survives
// restarts. Every persisted value lives here under a dotted key ("states.music", "values.level").
//
// Writes stay pending until Save(), which writes them all in one durable transaction; every owner
// calls Save() right after writing. Booleans are stored as integers, true as 1 and false as 0.
// The store is one database file below the data directory ("preferences.db"); it opens on first
// use. A damaged file is moved aside and replaced by an empty store (logged), so opening never
// fails because of the file's content; a disk that refuses writes does not stop it either (the
// stored values are read, and saving waits for room).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Managers {

class StorageManager : public StaticInitialization<StorageManager> {
 public:
  static constexpr std::string_view fileName = "preferences.db";

  /// The stored integer, or `value` when the key is absent.
  static std::int32_t GetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view value);
  /// True exactly when the integer read with default `value` (1 or 0) equals 1.
  static bool GetBool(std::string_view key, bool value);

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  /// Stores 1 or 0.
  static void SetBool(std::string_view key, bool value);
  static void SetString(std::string_view key, std::string_view value);
  /// Stores (the stored integer, 0 when absent) + value.
  static void IncreaseInt(std::string_view key, std::int32_t value);
  /// Stores (the stored integer, 0 when absent) - value.
  static void DecreaseInt(std::string_view key, std::int32_t value);
  static void Remove(std::string_view key);
  static bool HasKey(std::string_view key);

  /// Writes every pending change durably. When the disk refuses (full, read-only), the changes
  /// stay pending for the next Save and the game goes on with what is stored; the player is told
  /// once ("Progress cannot be saved: <why> ..."), and told again only after a Save succeeded.
  static bool Save();
  /// Deletes every key, then saves.
  static void Clear();

  /// The database file in use (opens the store if needed).
  static std::filesystem::path FilePath();

 private:
  friend StaticInitialization<StorageManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
