#pragma once
// A plain SQLite connection for tests that need to make or inspect a file behind the store's back.

#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::test {

class RawDatabase {
 public:
  /// Opens (creating) `file`; fails the calling test's assertions through exceptions.
  explicit RawDatabase(const std::filesystem::path& file);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  /// Runs SQL statements; throws std::runtime_error with SQLite's message.
  void Exec(const std::string& sql);
  /// The first column of the first row of a query, as an integer.
  long long QueryInt(const std::string& sql);

 private:
  sqlite3* db = nullptr;
};

}  // namespace engine::test
