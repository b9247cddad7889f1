#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFile.h"

namespace engine {
namespace {

// "ORVP": the header's application id marks a file as this store.
constexpr int kApplicationId = 0x4F525650;
constexpr int kSchemaVersion = 1;
// How long a Save waits for another process's transaction on the same file.
constexpr int kBusyTimeoutMs = 2000;

// The type column holds the index of the value's alternative in PrefsValue.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kIntType, PrefsValue>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloatType, PrefsValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kStringType, PrefsValue>, std::string>);

// Written exactly as SQLite keeps it in sqlite_schema: the check on open compares this text. The
// value column has no declared type so SQLite stores each value in the class it was bound with;
// the CHECK keeps type and value in agreement (a NaN float is bound as NULL by SQLite).
constexpr char kTableSql[] =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
    "CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (type = 1 AND typeof(value) IN ('real', 'null')) "
    "OR (type = 2 AND typeof(value) = 'text'))) WITHOUT ROWID";

/// A failed SQLite call, with its result code; converted into our errors at the class boundary.
class SqliteFailure : public std::runtime_error {
 public:
  SqliteFailure(const std::string& message, int resultCode) : std::runtime_error(message), code(resultCode) {}
  int code;
};

bool IsContentError(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of the disk rather than of the file's content: full, read-only, failing. On a full
// disk SQLite reports "disk I/O error" when it cannot size its shared-memory file.
bool IsStorageError(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
}

bool DiskIsFull(const std::filesystem::path& file) {
  struct statvfs disk {};
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return ::statvfs(dir.c_str(), &disk) == 0 && disk.f_bavail == 0;
}

// SQLite's message, with the cause spelt out when the disk is full.
std::string Explain(const std::filesystem::path& file, const char* message, int code) {
  std::string text = message;
  if ((code & 0xff) != SQLITE_FULL && IsStorageError(code) && DiskIsFull(file)) text += " (the disk is full)";
  return text;
}

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void Fail(sqlite3* db, int code) { throw SqliteFailure(sqlite3_errmsg(db), code); }

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
  if (rc != SQLITE_OK) Fail(db, rc);
  return Statement(statement);
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteFailure(message, rc);
  }
}

int Step(sqlite3* db, sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, rc);
  return rc;
}

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) Fail(db, rc);
}

// Keys and values only ever reach SQL as bound parameters.
void BindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text) {
  Check(db, sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int length = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// Leaves a statement reset after use, so it holds neither a read transaction nor bound data.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* used) : statement(used) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement;
};

int PragmaInt(sqlite3* db, std::string_view pragma) {
  const Statement statement = Prepare(db, pragma);
  Step(db, statement.get());
  return sqlite3_column_int(statement.get(), 0);
}

std::string PragmaText(sqlite3* db, std::string_view pragma) {
  const Statement statement = Prepare(db, pragma);
  Step(db, statement.get());
  return ColumnText(statement.get(), 0);
}

// True when the database is empty and unclaimed (the schema is still to be made), false when it
// is this store. Anything else (other tables, another program's id, a newer schema) is not ours.
bool SchemaIsEmpty(sqlite3* db) {
  const int applicationId = PragmaInt(db, "PRAGMA application_id");
  const int version = PragmaInt(db, "PRAGMA user_version");
  std::string objects;
  int count = 0;
  bool ours = true;
  const Statement statement = Prepare(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
  while (Step(db, statement.get()) == SQLITE_ROW) {
    const std::string type = ColumnText(statement.get(), 0);
    const std::string name = ColumnText(statement.get(), 1);
    const bool ourTable = type == "table" && name == "prefs" && ColumnText(statement.get(), 2) == kTableSql;
    ours = ours && ourTable;
    objects += (count++ == 0 ? "" : ", ") + type + " '" + name + "'";
    if (type == "table" && name == "prefs" && !ourTable) objects += " of another layout";
  }
  const bool unclaimed = (applicationId == 0 || applicationId == kApplicationId) &&
                         (version == 0 || version == kSchemaVersion);
  if (count == 0 && unclaimed) return true;
  if (count == 1 && ours && applicationId == kApplicationId && version == kSchemaVersion) return false;
  throw PrefsDamagedError("not a preferences store of this program: application id " + std::to_string(applicationId) +
                          ", schema version " + std::to_string(version) + ", holding " +
                          (count == 0 ? std::string("nothing") : objects));
}

// A found value, built in place (a moved variant<..., string> trips GCC 12's maybe-uninitialized).
template <std::size_t Type, typename V>
std::optional<PrefsValue> Found(V&& value) {
  return std::optional<PrefsValue>(std::in_place, std::in_place_index<Type>, std::forward<V>(value));
}

void RollBackIfOpen(sqlite3* db) {
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void CreateSchema(sqlite3* db) {
  Exec(db, "BEGIN IMMEDIATE");
  try {
    // Checked again under the write lock: another process may have made it meanwhile.
    if (SchemaIsEmpty(db)) {
      Exec(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
      Exec(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
      Exec(db, kTableSql);
    }
    Exec(db, "COMMIT");
  } catch (...) {
    RollBackIfOpen(db);
    throw;
  }
  if (SchemaIsEmpty(db)) throw SqliteFailure("the store's table could not be created", SQLITE_ERROR);
}

}  // namespace

struct PrefsDatabase::Connection {
  std::unique_ptr<sqlite3, DatabaseCloser> db;  // first, so that it closes after the statements
  Statement select;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
};

PrefsDatabase::PrefsDatabase(const std::filesystem::path& databaseFile)
    : file(databaseFile), connection(std::make_unique<Connection>()) {
  // Taken before SQLite opens the file (which creates an empty -wal for a WAL database).
  const bool walHasFrames = PrefsFile::SizeOf(PrefsFile::WithSuffix(file, "-wal")) > 0;
  const std::uintmax_t fileSize = PrefsFile::SizeOf(file);
  try {
    sqlite3* raw = nullptr;
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, kFlags, nullptr);
    connection->db.reset(raw);
    if (rc != SQLITE_OK) throw SqliteFailure(raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), rc);
    sqlite3* db = raw;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing would otherwise checkpoint the -wal into a file we are about to reject, and delete it.
    Check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr));

    // Everything that only reads comes first: a damaged file must be moved aside as it was found.
    std::string integrity = PragmaText(db, "PRAGMA quick_check(1)");
    if (integrity != "ok") {
      for (char& c : integrity) c = c == '\n' ? ' ' : c;  // reported on one log line
      throw PrefsDamagedError("integrity check failed: " + integrity);
    }
    // The file opened for writing, so read-only now means its header asks for a newer SQLite to
    // write it: it would open but never save.
    if (sqlite3_db_readonly(db, "main") == 1) {
      throw PrefsDamagedError("its header asks for a newer SQLite file format to write it");
    }
    // A database file is whole pages. The cut-off tail of a truncated file reads back as zeros and
    // may still pass the check above, so the size is checked too; not while the -wal holds frames
    // the next checkpoint will write.
    const auto pageSize = static_cast<std::uintmax_t>(PragmaInt(db, "PRAGMA page_size"));
    if (!walHasFrames && pageSize > 0 && fileSize % pageSize != 0) {
      throw PrefsDamagedError("truncated: " + std::to_string(fileSize) + " bytes is not a whole number of " +
                              std::to_string(pageSize) + "-byte pages");
    }
    const bool empty = SchemaIsEmpty(db);

    // Durability: in WAL mode with synchronous=FULL every COMMIT syncs the -wal before it returns,
    // so a Save that returned survives a crash of the process or of the machine (NORMAL would
    // survive only the first). SQLite syncs the directory when it creates a -wal; PrefsFile does
    // the same for the database file. A commit is one append and one sync, cheaper than the
    // rollback journal's two syncs, and readers in other processes never block a Save.
    const std::string mode = PragmaText(db, "PRAGMA journal_mode = WAL");
    if (mode != "wal") {
      throw SqliteFailure("cannot use write-ahead logging here (journal mode stays '" + mode + "')", SQLITE_ERROR);
    }
    Exec(db, "PRAGMA synchronous = FULL");
    if (empty) CreateSchema(db);
    Check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr));

    connection->select = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1");
    connection->upsert = Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    connection->erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    connection->eraseAll = Prepare(db, "DELETE FROM prefs");
  } catch (const SqliteFailure& failure) {
    if (IsContentError(failure.code)) throw PrefsDamagedError(failure.what());
    const std::string message =
        "Could not open preferences store '" + file.string() + "': " + Explain(file, failure.what(), failure.code);
    if (IsStorageError(failure.code)) throw PrefsUnavailableError(message);
    throw PrefsError(message);
  }
}

PrefsDatabase::Values PrefsDatabase::ReadWithoutWriting(const std::filesystem::path& file) {
  Values values;
  // "immutable" reads the main file as it is: no locks and no -shm, so nothing needs the disk.
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  uri += "?immutable=1";
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
  if (rc != SQLITE_OK) return values;
  try {
    if (SchemaIsEmpty(db.get())) return values;
    const Statement statement = Prepare(db.get(), "SELECT key, type, value FROM prefs");
    while (Step(db.get(), statement.get()) == SQLITE_ROW) {
      std::string key = ColumnText(statement.get(), 0);
      switch (sqlite3_column_int(statement.get(), 1)) {
        case kIntType: {
          const sqlite3_int64 value = sqlite3_column_int64(statement.get(), 2);
          if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            values.emplace(std::move(key), PrefsValue(std::in_place_index<kIntType>, static_cast<std::int32_t>(value)));
          break;
        }
        case kFloatType:
          values.emplace(std::move(key), PrefsValue(std::in_place_index<kFloatType>,
                                                    sqlite3_column_type(statement.get(), 2) == SQLITE_NULL
                                                        ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(sqlite3_column_double(statement.get(), 2))));
          break;
        case kStringType:
          values.emplace(std::move(key), PrefsValue(std::in_place_index<kStringType>, ColumnText(statement.get(), 2)));
          break;
        default:
          break;
      }
    }
  } catch (const std::exception&) {
    values.clear();  // damaged or not ours: the next open that can write deals with it
  }
  return values;
}

PrefsDatabase::~PrefsDatabase() = default;

std::optional<PrefsValue> PrefsDatabase::Read(std::string_view key) {
  sqlite3* db = connection->db.get();
  sqlite3_stmt* statement = connection->select.get();
  const StatementUse use(statement);
  try {
    BindText(db, statement, 1, key);
    if (Step(db, statement) == SQLITE_DONE) return std::nullopt;
  } catch (const SqliteFailure& failure) {
    throw PrefsError("Could not read key '" + std::string(key) + "' from preferences store '" + file.string() +
                     "': " + failure.what());
  }
  switch (sqlite3_column_int(statement, 0)) {
    case kIntType: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) break;
      return Found<kIntType>(static_cast<std::int32_t>(value));
    }
    case kFloatType:
      if (sqlite3_column_type(statement, 1) == SQLITE_NULL) {
        return Found<kFloatType>(std::numeric_limits<float>::quiet_NaN());
      }
      return Found<kFloatType>(static_cast<float>(sqlite3_column_double(statement, 1)));
    case kStringType:
      return Found<kStringType>(ColumnText(statement, 1));
    default:
      break;
  }
  return std::nullopt;  // only reachable for a file edited by hand past the CHECK
}

void PrefsDatabase::Write(bool deleteAll, const Changes& changes) {
  sqlite3* db = connection->db.get();
  try {
    Exec(db, "BEGIN IMMEDIATE");
    if (deleteAll) {
      const StatementUse use(connection->eraseAll.get());
      Step(db, connection->eraseAll.get());
    }
    for (const auto& [key, change] : changes) {
      if (!change) {
        sqlite3_stmt* statement = connection->erase.get();
        const StatementUse use(statement);
        BindText(db, statement, 1, key);
        Step(db, statement);
        continue;
      }
      sqlite3_stmt* statement = connection->upsert.get();
      const StatementUse use(statement);
      BindText(db, statement, 1, key);
      Check(db, sqlite3_bind_int(statement, 2, static_cast<int>(change->index())));
      if (const auto* number = std::get_if<std::int32_t>(&*change)) {
        Check(db, sqlite3_bind_int(statement, 3, *number));
      } else if (const auto* real = std::get_if<float>(&*change)) {
        Check(db, sqlite3_bind_double(statement, 3, static_cast<double>(*real)));
      } else {
        BindText(db, statement, 3, std::get<std::string>(*change));
      }
      Step(db, statement);
    }
    Exec(db, "COMMIT");
  } catch (const SqliteFailure& failure) {
    RollBackIfOpen(db);
    const std::string message = "Could not save preferences to '" + file.string() + "': " +
                                Explain(file, failure.what(), failure.code) + "; the changes stay pending.";
    if (IsStorageError(failure.code)) throw PrefsUnavailableError(message);
    throw PrefsError(message);
  }
}

}  // namespace engine
