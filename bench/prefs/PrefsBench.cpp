// Cost of the preferences store against baselines run in the same process: Save and saved reads
// against hand-written SQLite with the same durability settings (the floor any SQLite store
// pays), pending reads and writes against a plain std::map.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {
namespace fs = std::filesystem;

// The directory is made on the first call and shared by every later one; main removes it at the
// end.
const fs::path& BenchDir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "orvane-prefs-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern must be writable and holds the
    // real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    return fs::path(pattern);
  }();
  return dir;
}

// Google Benchmark may run a function several times while it settles the iteration count, so each
// run starts from an empty database. The -wal and -shm companions go too, or an old log could be
// left beside a new file. Removing a file that does not exist is no error here.
fs::path FreshFile(const std::string& name) {
  const fs::path file = BenchDir() / name;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  return file;
}

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("values.key" + std::to_string(i));
  return keys;
}

// The baseline: the same table, WAL with synchronous=FULL, prepared statements, one transaction.
class RawStore {
 public:
  // FULL makes WAL mode sync the log at each commit, which is the main cost Save measures. The
  // type column is fixed at 0 in the upsert, and GetInt accepts only that value.
  explicit RawStore(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = FULL");
    Exec("CREATE TABLE IF NOT EXISTS prefs "
         "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 0, ?2)", -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
  }
  // The statements are finalized first, because sqlite3_close refuses to close a connection that
  // still has prepared statements.
  ~RawStore() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;

  // All values share one transaction, so ten keys pay for one commit and not ten. IMMEDIATE takes
  // the write lock at the start instead of at the first insert.
  void Save(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    Exec("BEGIN IMMEDIATE");
    for (const auto& [key, value] : values) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so the key must stay
      // alive and unchanged until the step is done; values outlives the loop.
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, value);
      if (sqlite3_step(upsert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      // A stepped statement must be reset before new values can be bound for the next key.
      sqlite3_reset(upsert);
    }
    Exec("COMMIT");
  }

  // Returns 0 both for a missing key and for a row whose type is not 0.
  std::int32_t GetInt(const std::string& key) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::int32_t value = 0;
    if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0) value = sqlite3_column_int(select, 1);
    // The columns are read before this, since the reset ends the row. It also ends the read the
    // statement holds open and lets the next call bind again.
    sqlite3_reset(select);
    return value;
  }

 private:
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
};

// Each save's own time, for the p50 and p99 counters: a save waits for the disk, and its worst
// cases matter to a frame as much as its mean.
class SaveTimes {
 public:
  SaveTimes() { seconds_.reserve(1 << 16); }
  // Samples past the reserved capacity are dropped, so the vector never reallocates inside the
  // timed loop. The percentiles then cover the first saves only, at least 65,536 of them.
  void Add(std::chrono::steady_clock::duration d) {
    if (seconds_.size() < seconds_.capacity()) seconds_.push_back(std::chrono::duration<double>(d).count());
  }
  // Sorts the samples and takes the one at the rounded-down index. With 10 samples, p50 is index 4
  // (0.50 * 9 = 4.5) and p99 is index 8 (8.91). The empty check comes first because size() - 1
  // would wrap around.
  void Report(benchmark::State& state) {
    if (seconds_.empty()) return;
    std::sort(seconds_.begin(), seconds_.end());
    auto at = [this](double q) { return seconds_[static_cast<std::size_t>(q * static_cast<double>(seconds_.size() - 1))]; };
    state.counters["p50_us"] = at(0.50) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
  }

 private:
  std::vector<double> seconds_;
};

// One iteration sets every key and saves once. The value keeps rising, so a save never writes what
// the key already holds.
void PrefsSave(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  engine::Prefs prefs(FreshFile("prefs-save.db"));
  std::int32_t value = 0;
  SaveTimes times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) prefs.SetInt(key, ++value);
    prefs.Save();
    times.Add(std::chrono::steady_clock::now() - start);
  }
  times.Report(state);
}

void RawSqliteSave(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  RawStore store(FreshFile("raw-save.db"));
  std::vector<std::pair<std::string, std::int32_t>> values;
  std::int32_t value = 0;
  SaveTimes times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The list is refilled inside the timed part, as the counterpart of the SetInt calls in
    // PrefsSave. clear() keeps the capacity, so the vector's own buffer grows only at first.
    values.clear();
    for (const std::string& key : keys) values.emplace_back(key, ++value);
    store.Save(values);
    times.Add(std::chrono::steady_clock::now() - start);
  }
  times.Report(state);
}

// Shared by the read and set benchmarks, so both sides of a ratio walk the same number of keys.
constexpr int kReadKeys = 100;

void PrefsGetIntSaved(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  engine::Prefs prefs(FreshFile("prefs-get.db"));
  for (int i = 0; i < kReadKeys; ++i) prefs.SetInt(keys[static_cast<std::size_t>(i)], i);
  // Saving before the loop is what sets this apart from PrefsGetIntPending, which leaves its
  // values unsaved.
  prefs.Save();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.GetInt(keys[next], -1));
    // Cycles through the keys, 0 to 99 and back to 0, so successive calls do not ask for the same
    // key.
    next = (next + 1) % keys.size();
  }
}

void RawSqliteGetInt(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  RawStore store(FreshFile("raw-get.db"));
  std::vector<std::pair<std::string, std::int32_t>> values;
  for (int i = 0; i < kReadKeys; ++i) values.emplace_back(keys[static_cast<std::size_t>(i)], i);
  store.Save(values);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[next]));
    next = (next + 1) % keys.size();
  }
}

void PrefsGetIntPending(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  engine::Prefs prefs(FreshFile("prefs-pending.db"));
  for (int i = 0; i < kReadKeys; ++i) prefs.SetInt(keys[static_cast<std::size_t>(i)], i);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.GetInt(keys[next], -1));
    next = (next + 1) % keys.size();
  }
}

// Save is not called, so the explicit commit stays out of the figure. After the first 100
// iterations each call overwrites a key set earlier.
void PrefsSetInt(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  engine::Prefs prefs(FreshFile("prefs-set.db"));
  std::size_t next = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    prefs.SetInt(keys[next], ++value);
    next = (next + 1) % keys.size();
  }
}

void StdMapFind(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  // std::less<> lets find take a string_view directly, without building a std::string for each
  // lookup.
  std::map<std::string, std::int32_t, std::less<>> map;
  for (int i = 0; i < kReadKeys; ++i) map.emplace(keys[static_cast<std::size_t>(i)], i);
  std::size_t next = 0;
  for (auto _ : state) {
    const auto it = map.find(std::string_view(keys[next]));
    benchmark::DoNotOptimize(it != map.end() ? it->second : -1);
    next = (next + 1) % keys.size();
  }
}

// The map starts empty, as the store in PrefsSetInt does: the first 100 iterations insert and the
// later ones overwrite.
void StdMapAssign(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(kReadKeys);
  std::map<std::string, std::int32_t, std::less<>> map;
  std::size_t next = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    map.insert_or_assign(keys[next], ++value);
    next = (next + 1) % keys.size();
  }
}

// PrintRatios looks results up by these names, with the argument appended as in "Prefs/Save/10",
// so a renamed benchmark must be renamed in its pairs too.
BENCHMARK(RawSqliteSave)->Name("RawSqlite/Save")->Arg(1)->Arg(10);
BENCHMARK(PrefsSave)->Name("Prefs/Save")->Arg(1)->Arg(10);
BENCHMARK(RawSqliteGetInt)->Name("RawSqlite/GetInt");
BENCHMARK(PrefsGetIntSaved)->Name("Prefs/GetInt/saved");
BENCHMARK(StdMapFind)->Name("StdMap/Find");
BENCHMARK(PrefsGetIntPending)->Name("Prefs/GetInt/pending");
BENCHMARK(StdMapAssign)->Name("StdMap/Assign");
BENCHMARK(PrefsSetInt)->Name("Prefs/SetInt");

// Prints each result of ours as a ratio to its baseline from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is dropped when the output is not a terminal, which keeps escape codes out of files and
  // pipes.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the mean comes after the single runs and so is the figure kept.
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration;
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      // run_name carries no aggregate suffix, so the mean lands on the same key as the single runs
      // and replaces them. Other aggregates, such as the median or stddev, are passed over.
      if (single || mean) times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"Prefs/Save/1", "RawSqlite/Save/1"},
        {"Prefs/Save/10", "RawSqlite/Save/10"},
        {"Prefs/GetInt/saved", "RawSqlite/GetInt"},
        {"Prefs/GetInt/pending", "StdMap/Find"},
        {"Prefs/SetInt", "StdMap/Assign"},
    };
    std::printf("\nRatio to baseline (time of ours / time of the baseline, same run):\n");
    for (const auto& [ours, baseline] : pairs) {
      const auto a = times.find(ours);
      const auto b = times.find(baseline);
      // A benchmark left out by a filter has no entry, so its pair is skipped; the last test
      // avoids dividing by zero. Times of 300 and 200 print as x1.50.
      if (a == times.end() || b == times.end() || b->second <= 0) continue;
      std::printf("  %-22s vs %-18s x%.2f\n", ours, baseline, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  std::error_code ec;
  // The stores are locals of the benchmark functions, so their files are closed by now. The error
  // code keeps a failed removal from throwing and changing the exit status.
  fs::remove_all(BenchDir(), ec);
  return 0;
}
