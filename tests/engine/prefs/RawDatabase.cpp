/*
 * Wraps a bare SQLite connection whose failures become exceptions carrying SQLite's message.
 */
#include "tests/engine/prefs/RawDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace engine::test {

RawDatabase::RawDatabase(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    // SQLite gives a handle even when opening fails. The message belongs to it, so it is copied
    // before the close.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string() + ": " + message);
  }
  // Waits up to 2000 ms for a lock held by another connection before failing.
  sqlite3_busy_timeout(db, 2000);
}

RawDatabase::~RawDatabase() { sqlite3_close(db); }

void RawDatabase::Exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(sql + ": " + message);
  }
}

long long RawDatabase::QueryInt(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
  }
  const int rc = sqlite3_step(statement);
  // Read before finalizing, which ends the row.
  const long long value = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW) throw std::runtime_error(sql + ": no row");
  return value;
}

}  // namespace engine::test
