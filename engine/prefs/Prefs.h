#pragma once
// engine::Prefs — the persistent key-value store: string keys, each holding one 32-bit integer,
// 32-bit float or string, kept in one database file.
//
// Writes stay pending in memory until Save(), which writes all of them in one transaction; reads
// see the pending writes first, then what is saved. Each value keeps its type: reading a key as
// another type gives the caller's default, exactly as if the key were absent (HasKey still says
// true). A NaN float is saved as "no number" and reads back as a quiet NaN.
//
// The file and the directories created for it are private to the user (0600 / 0700). A file that
// is damaged or is not this store is moved aside next to itself as
// "<name>.corrupt-<YYYYmmdd-HHMMSS>[-n]" (with its "-wal"/"-shm"/"-journal" companions), one error
// line naming both paths is logged, and an empty store takes its place. An empty (zero-length)
// file holds nothing to lose and simply becomes the store.
//
// A disk that refuses writes when the store opens (full, read-only, failing) does not stop it
// opening: it reads what the file holds (its main file; changes a crash left in the "-wal" show
// once the file opens for writing), WriteProblem() says why nothing can be saved, every change
// stays pending, and the next Save() that finds room opens the file for writing and saves them.
// Nothing is moved aside for such a failure.
//
// Main thread only. Several Prefs, in this process or others, may share a file: each Save() is
// atomic and durable, and values that are not pending are always read from the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A store that cannot be opened or saved; the message names the file and the problem.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The disk refuses to write: it is full, read-only or failing. The store itself is sound.
class PrefsUnavailableError : public PrefsError {
 public:
  using PrefsError::PrefsError;
};

class Prefs {
 public:
  /// Opens the store at `file`, creating it and missing parent directories. Damaged content is
  /// moved aside (see above), so this throws PrefsError only when the location itself is unusable.
  explicit Prefs(const std::filesystem::path& file);
  /// Closes the store; pending writes that were not saved are dropped.
  ~Prefs();
  Prefs(Prefs&& other) noexcept;
  /// A moved-from Prefs may only be destroyed or assigned to.
  Prefs& operator=(Prefs&& other) noexcept;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// The database file this store reads and writes.
  const std::filesystem::path& Path() const;

  /// True when the key holds a value of any type (pending writes included).
  bool HasKey(std::string_view key) const;
  /// The key's integer, or `defaultValue` when it is absent or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  /// The key's float, or `defaultValue` when it is absent or holds another type.
  float GetFloat(std::string_view key, float defaultValue) const;
  /// The key's string, or `defaultValue` when it is absent or holds another type.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  /// Sets the key to an integer (pending until Save), replacing a value of any type.
  void SetInt(std::string_view key, std::int32_t value);
  /// Sets the key to a float (pending until Save), replacing a value of any type.
  void SetFloat(std::string_view key, float value);
  /// Sets the key to a string (pending until Save), replacing a value of any type.
  void SetString(std::string_view key, std::string_view value);
  /// Removes the key (pending until Save).
  void DeleteKey(std::string_view key);
  /// Removes every key (pending until Save); later Set calls apply on top.
  void DeleteAll();

  /// True when there are writes that Save() has not written yet.
  bool HasPendingWrites() const;
  /// Writes every pending change in one durable transaction. On failure throws PrefsError naming
  /// the file (PrefsUnavailableError when the disk refuses), writes nothing, and keeps the
  /// changes pending so a later Save() can retry.
  void Save();
  /// Why the file could not be opened for writing ("... database or disk is full"), or "" when it
  /// is open for writing. Clears once a Save() succeeds.
  const std::string& WriteProblem() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
