#pragma once
// The SQLite side of the preferences store: one connection to one checked database file.
// Only PrefsDatabase.cpp sees SQLite itself.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsValue.h"

namespace engine {

/// The file's content is damaged or is not this store; the message says what was found.
class PrefsDamagedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrefsDatabase {
 public:
  /// Changes to write, by key: a value to store, or nothing to delete the key.
  using Changes = std::map<std::string, std::optional<PrefsValue>, std::less<>>;
  /// Every saved value, by key.
  using Values = std::map<std::string, PrefsValue, std::less<>>;

  /// The values saved in the main file of `file`, read without writing anything (no lock, no
  /// "-shm"), for a store whose disk refuses writes. Empty when the file holds none or is not
  /// this store; never throws for the file's content.
  static Values ReadWithoutWriting(const std::filesystem::path& file);

  /// Opens the existing file `file`, checks its integrity and schema (creating the schema in an
  /// empty database) and switches it to durable write-ahead logging. Throws PrefsDamagedError
  /// when the content is at fault, PrefsUnavailableError when the disk refuses to write (full,
  /// read-only, failing), PrefsError for anything else.
  explicit PrefsDatabase(const std::filesystem::path& file);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// The saved value of `key`, or nothing when it has none. Throws PrefsError on a read failure.
  std::optional<PrefsValue> Read(std::string_view key);

  /// Deletes every key first when `deleteAll`, then applies `changes`, all in one transaction.
  /// Throws PrefsError naming the file when anything fails; then nothing was written.
  void Write(bool deleteAll, const Changes& changes);

 private:
  struct Connection;
  std::filesystem::path file;
  std::unique_ptr<Connection> connection;
};

}  // namespace engine
