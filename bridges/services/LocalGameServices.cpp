/*
 * Plays the part of an online game service with a local SQLite file that holds accounts, scores
 * and achievement progress. The public calls that read or write data start with SignIn, which
 * opens the store when needed and finds or makes the one account in use, so no separate start call
 * is required. The connection and the account are shared by the whole process and kept until
 * Close. Install connects these calls to the social facade, whose answers are given before the
 * call returns.
 */
#include "bridges/services/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bridges/services/ScoresView.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/kernel/Events.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/Services.h"

namespace Orvane::Bridges {
namespace {

// Null while the store is closed; Open fills it on first use.
sqlite3* db = nullptr;
// Zero means not signed in. SQLite numbers the rows of a new table from 1, so no account made here
// gets it.
std::int64_t accountId = 0;
std::string accountName;

// Adds SQLite's own message while a connection exists, so it has to run before Close.
void Fail(const std::string& what) {
  engine::Log::Error("Game services: " + what + " (" + LocalGameServices::FilePath().string() + ")" +
                     (db != nullptr ? std::string(": ") + sqlite3_errmsg(db) : std::string()));
}

bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Stops at the first statement that fails, which leaves its error code on the connection for Open
// to read. The tables are made only when missing, so existing data stays.
bool Schema() {
  return Exec("PRAGMA journal_mode = WAL") && Exec("PRAGMA synchronous = FULL") &&
         Exec("CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY, name TEXT NOT NULL, created INTEGER NOT NULL)") &&
         Exec("CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, account INTEGER NOT NULL, "
              "value INTEGER NOT NULL, time INTEGER NOT NULL)") &&
         Exec("CREATE TABLE IF NOT EXISTS achievements (id TEXT NOT NULL, account INTEGER NOT NULL, "
              "percent REAL NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (id, account))") &&
         Exec("PRAGMA quick_check");
}

// Expects the connection to be closed. The time in seconds goes into the new name to keep it apart
// from earlier ones.
void MoveAside() {
  const std::filesystem::path file = LocalGameServices::FilePath();
  const std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  // The write-ahead log and its index belong to the old database; left behind, they would sit
  // beside the new file under the names SQLite looks for.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, error);
  engine::Log::Error("Game services: the store " + file.string() + " is damaged; it was moved to " + aside.string() +
                     " and a new one started");
}

bool Open() {
  if (db != nullptr) return true;
  std::error_code error;
  std::filesystem::create_directories(engine::Paths::DataDirectory(), error);
  // The second attempt is for a damaged store: the first moves it aside and the next starts with
  // an empty file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Opening alone does not read the file's content, so a file that is no database is noticed
    // only when Schema runs its statements.
    if (sqlite3_open_v2(LocalGameServices::FilePath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK &&
        Schema())
      return true;
    const int code = db != nullptr ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
    // Only damage leads to a new store. Other errors, such as a locked file or missing rights,
    // leave the player's data where it is.
    if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
      Fail("cannot open the store");
      LocalGameServices::Close();
      return false;
    }
    LocalGameServices::Close();
    MoveAside();
  }
  Fail("cannot open the store");
  return false;
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Owns one prepared statement and finalizes it at the end of its scope. It needs an open
// connection, and a failed prepare leaves it null, so test it before binding values.
struct Statement {
  sqlite3_stmt* s = nullptr;
  explicit Statement(const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

}  // namespace

std::filesystem::path LocalGameServices::FilePath() { return engine::Paths::DataDirectory() / fileName; }

// Statements must be finalized before this, or SQLite refuses to close. The account is forgotten
// too, so the next SignIn reads it from the store that is open then.
void LocalGameServices::Close() {
  if (db != nullptr) sqlite3_close(db);
  db = nullptr;
  accountId = 0;
}

// Tries the account in memory, then the one with the lowest id in the store, and makes a new one
// last. The default name is used only in that last case.
std::optional<std::string> LocalGameServices::SignIn(const std::string& defaultName) {
  if (!Open()) return std::nullopt;
  if (accountId != 0) return accountName;
  {
    Statement find("SELECT id, name FROM account ORDER BY id LIMIT 1");
    if (find && sqlite3_step(find.s) == SQLITE_ROW) {
      accountId = sqlite3_column_int64(find.s, 0);
      accountName = reinterpret_cast<const char*>(sqlite3_column_text(find.s, 1));
      return accountName;
    }
  }
  Statement make("INSERT INTO account (name, created) VALUES (?, ?)");
  // The comma runs Fail first and then returns the empty result; the other failures below use the
  // same form.
  if (!make) return Fail("cannot make the local account"), std::nullopt;
  sqlite3_bind_text(make.s, 1, defaultName.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(make.s, 2, Now());
  if (sqlite3_step(make.s) != SQLITE_DONE) return Fail("cannot make the local account"), std::nullopt;
  // The id column is an INTEGER PRIMARY KEY, which SQLite treats as the row id, so this is the new
  // account's id.
  accountId = sqlite3_last_insert_rowid(db);
  accountName = defaultName;
  engine::Log::Info("Game services: made the local account \"" + accountName + "\"");
  return accountName;
}

bool LocalGameServices::ReportScore(const std::string& leaderboard, std::int64_t value) {
  if (!SignIn()) return false;
  Statement add("INSERT INTO scores (leaderboard, account, value, time) VALUES (?, ?, ?, ?)");
  if (!add) return Fail("cannot record a score"), false;
  sqlite3_bind_text(add.s, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(add.s, 2, accountId);
  sqlite3_bind_int64(add.s, 3, value);
  sqlite3_bind_int64(add.s, 4, Now());
  if (sqlite3_step(add.s) != SQLITE_DONE) return Fail("cannot record a score"), false;
  return true;
}

bool LocalGameServices::ReportProgress(const std::string& achievement, double percent) {
  if (!SignIn()) return false;
  // Keeps the stored percentage between 0 and 100: a report of 130 is stored as 100.
  percent = std::clamp(percent, 0.0, 100.0);
  // Progress never goes down: with 60 stored, a report of 40 leaves 60 and renews only the time.
  // The conflict clause relies on the table's key of id and account.
  Statement up(
      "INSERT INTO achievements (id, account, percent, time) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (id, account) DO UPDATE SET percent = MAX(percent, excluded.percent), time = excluded.time");
  if (!up) return Fail("cannot record achievement progress"), false;
  sqlite3_bind_text(up.s, 1, achievement.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(up.s, 2, accountId);
  sqlite3_bind_double(up.s, 3, percent);
  sqlite3_bind_int64(up.s, 4, Now());
  if (sqlite3_step(up.s) != SQLITE_DONE) return Fail("cannot record achievement progress"), false;
  return true;
}

// Gives one entry per account with its highest value, best first: reports of 3, 7 and 5 come back
// as a single 7. The list is empty when signing in or preparing the query fails.
std::vector<LocalGameServices::Score> LocalGameServices::Leaderboard(const std::string& leaderboard, int limit) {
  std::vector<Score> scores;
  if (!SignIn()) return scores;
  Statement best(
      "SELECT account.name, MAX(scores.value) AS best FROM scores JOIN account ON account.id = scores.account "
      "WHERE scores.leaderboard = ? GROUP BY scores.account ORDER BY best DESC LIMIT ?");
  if (!best) return scores;
  sqlite3_bind_text(best.s, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(best.s, 2, limit);
  while (sqlite3_step(best.s) == SQLITE_ROW)
    scores.push_back({reinterpret_cast<const char*>(sqlite3_column_text(best.s, 0)), sqlite3_column_int64(best.s, 1)});
  return scores;
}

std::vector<LocalGameServices::Achievement> LocalGameServices::Achievements() {
  std::vector<Achievement> list;
  if (!SignIn()) return list;
  Statement all("SELECT id, percent FROM achievements WHERE account = ? ORDER BY id");
  if (!all) return list;
  sqlite3_bind_int64(all.s, 1, accountId);
  while (sqlite3_step(all.s) == SQLITE_ROW)
    list.push_back({reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0)), sqlite3_column_double(all.s, 1)});
  return list;
}

namespace {
void OnLevelSucceed(int level, int /*score*/) {
  // The local leaderboard of levels records the number of each level finished.
  Services::UpdateLeaderboard(0, level, nullptr);
}
}  // namespace

// Each call adds another set of functions, so it is meant to run once.
void LocalGameServices::Install() {
  Services::social.authenticate += [](Services::Answer answer) { answer(SignIn().has_value()); };
  Services::social.reportScore += [](const std::string& board, std::int64_t value, Services::Answer answer) {
    answer(ReportScore(board, value));
  };
  Services::social.reportProgress += [](const std::string& id, double percent, Services::Answer answer) {
    answer(ReportProgress(id, percent));
  };
  // The name is empty when signing in fails.
  Services::social.playerName += [] { return SignIn().value_or(""); };
  Events::LevelSucceed += Orvane::Bind<&OnLevelSucceed>();
}

// The services are connected before scenes load, while the scores view waits until the scene is
// there.
void LocalGameServices::AddLoadEntryPoints(engine::LoadPhases& phases) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Bridges.LocalGameServices", [] { Install(); });
  phases.Add(engine::LoadPhase::AfterSceneLoad, "Bridges.ScoresView", [] { ScoresView::Install(); });
}

}  // namespace Orvane::Bridges
