// A store file that is damaged or not ours is kept aside untouched and replaced by an empty store.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "tests/engine/prefs/RawDatabase.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kPage = 4096;  // SQLite's default page size, which the store keeps

// The byte-building helpers make a file in Dir(), read it whole and remove it, so a test can put
// the bytes, cut or altered, under a name of its own.
class PrefsRecoveryTest : public PrefsFixture {
 protected:
  // The bytes of a healthy store of several pages, closed (so fully checkpointed, no -wal).
  std::string HealthyStoreBytes() {
    const fs::path file = Dir() / "healthy.db";
    {
      // The scope closes the store before the bytes are read, as rows may still sit in the -wal
      // file while it is open.
      Prefs prefs(file);
      // 300 values of 100 bytes are 30000 bytes before keys and overhead, which needs at least 8
      // pages of 4096 bytes.
      for (int i = 0; i < 300; ++i) prefs.SetString("key." + std::to_string(i), std::string(100, 'v'));
      prefs.Save();
    }
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
  }

  // Takes the bytes by value, so the healthy original stays unchanged for the next case.
  static std::string WithByte(std::string bytes, std::size_t offset, char value) {
    bytes[offset] = value;
    return bytes;
  }

  // A database made by someone else, built in Dir() / name with `sql`.
  std::string ForeignDatabaseBytes(const std::string& name, const std::string& sql) {
    const fs::path file = Dir() / name;
    // The temporary connection is closed at the end of this statement, before the file is read.
    RawDatabase(file).Exec(sql);
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
  }

  // Our own store with something added behind its back.
  std::string AlteredStoreBytes(const std::string& sql) {
    const fs::path file = Dir() / "altered.db";
    {
      Prefs prefs(file);
      prefs.SetInt("values.level", 9);
      prefs.Save();
    }
    // Runs once the store is closed, so its checks first meet the change when a case opens these
    // bytes.
    RawDatabase(file).Exec(sql);
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
  }

  // The closing quote matters when searching a log text: a bare ".../prefs.db" would also be found
  // inside ".../prefs.db.corrupt-...", so the store's path could seem named when only the aside
  // path was.
  static std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
  }

  // The one "prefs.db.corrupt-..." main file in `directory` (companions excluded).
  static std::vector<std::string> AsideFiles(const fs::path& directory) {
    std::vector<std::string> mains;
    for (const std::string& name : NamesStartingWith(directory, "prefs.db.corrupt-")) {
      // Companions share the prefix of their main file and are told apart by suffix:
      // "prefs.db.corrupt-X" is kept, "prefs.db.corrupt-X-wal" is dropped.
      const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (!companion) mains.push_back(name);
    }
    return mains;
  }
};

TEST_F(PrefsRecoveryTest, BadFilesAreKeptAsideAndReplacedByAnEmptyStore) {
  const std::string healthy = HealthyStoreBytes();
  // The cuts below rely on whole pages and enough of them: with 8 pages the middle cut falls at
  // 16384 + 123 = 16507, inside the fifth page.
  ASSERT_GE(healthy.size(), 8 * kPage);
  ASSERT_EQ(healthy.size() % kPage, 0u);
  // A fixed seed gives the same garbage in each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  std::string garbage(3 * kPage, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xff);

  struct Case {
    const char* what;
    std::string bytes;
    std::string walBytes;  // a -wal companion to put next to it, when not empty
  };
  // SQLite's file header takes the first 100 bytes. Bytes 18 and 19 hold the write and read format
  // versions, and byte 100 is the type of the first page, for which 0x7f is not valid. The later
  // cases are sound databases that must be turned down for their content alone.
  const std::vector<Case> cases = {
      {"cut inside the header", healthy.substr(0, 50), ""},
      {"cut right after the header", healthy.substr(0, 100), ""},
      {"cut inside the first page", healthy.substr(0, 1000), ""},
      {"cut after the first page", healthy.substr(0, kPage), ""},
      {"cut in the middle", healthy.substr(0, healthy.size() / 2 + 123), ""},
      {"last page missing", healthy.substr(0, healthy.size() - kPage), ""},
      {"last byte missing", healthy.substr(0, healthy.size() - 1), ""},
      {"last page missing, with a stale -wal", healthy.substr(0, healthy.size() - kPage), garbage.substr(0, 5000)},
      {"header asks for a newer format to write", WithByte(healthy, 18, 3), ""},
      {"header asks for a newer format to read", WithByte(healthy, 19, 3), ""},
      {"first page of invalid type", WithByte(healthy, 100, 0x7f), ""},
      {"random garbage", garbage, ""},
      {"one byte", "x", ""},
      {"a text file", "music=on\nlevel=12\n# settings of another program\n", ""},
      {"a database of another program",
       ForeignDatabaseBytes("foreign.db",
                            "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);"),
       ""},
      {"a table named like ours with other columns",
       ForeignDatabaseBytes("lookalike.db",
                            "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b');"),
       ""},
      {"an empty database claimed by another program", ForeignDatabaseBytes("claimed.db", "PRAGMA application_id = 7;"),
       ""},
      {"our store with an extra table", AlteredStoreBytes("CREATE TABLE extra (x);"), ""},
      {"our store with a trigger",
       AlteredStoreBytes("CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;"), ""},
      {"our store from a newer schema", AlteredStoreBytes("PRAGMA user_version = 2;"), ""},
  };

  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A directory for each case lets the count of one aside file below belong to this case only.
    const fs::path directory = Dir() / ("case" + std::to_string(index++));
    fs::create_directory(directory);
    const fs::path file = directory / "prefs.db";
    WriteAll(file, c.bytes);
    if (!c.walBytes.empty()) WriteAll(file.string() + "-wal", c.walBytes);
    // Starts the log afresh, since exactly one entry is expected for this case.
    Logged().clear();

    {
      Prefs prefs(file);
      // The altered stores hold "values.level" = 9 and the healthy one holds "key.1", so either
      // key showing up would mean that old content reached the replacement.
      EXPECT_FALSE(prefs.HasKey("values.level"));
      EXPECT_FALSE(prefs.HasKey("key.1"));
      EXPECT_EQ(prefs.GetInt("values.level", 1), 1);
      prefs.SetInt("values.level", 2);
      prefs.Save();
    }

    const std::vector<std::string> aside = AsideFiles(directory);
    ASSERT_EQ(aside.size(), 1u);
    const fs::path asidePath = directory / aside[0];
    EXPECT_EQ(ReadAll(asidePath), c.bytes) << "kept with its content intact";
    if (!c.walBytes.empty()) {
      EXPECT_EQ(ReadAll(asidePath.string() + "-wal"), c.walBytes);
    }

    // One entry per replaced store, at error level, has to name both the store and the place where
    // the old file went.
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0].level, LogLevel::Error);
    EXPECT_NE(Logged()[0].text.find(Quoted(file)), std::string::npos) << Logged()[0].text;
    EXPECT_NE(Logged()[0].text.find(Quoted(asidePath)), std::string::npos) << Logged()[0].text;

    // The replacement is a healthy store: reopened without complaint, holding what was saved.
    Logged().clear();
    // The default of 1 differs from the saved 2, so a store replaced a second time would fail
    // here.
    EXPECT_EQ(Prefs(file).GetInt("values.level", 1), 2);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(AsideFiles(directory).size(), 1u);
  }
}

// No bytes means nothing to keep: the file is used in place, with no log entry and no aside file.
TEST_F(PrefsRecoveryTest, AZeroLengthFileIsTakenAsAnEmptyStore) {
  WriteAll(StorePath(), "");
  {
    Prefs prefs(StorePath());
    EXPECT_FALSE(prefs.HasKey("values.level"));
    prefs.SetInt("values.level", 4);
    prefs.Save();
  }
  EXPECT_EQ(Prefs(StorePath()).GetInt("values.level", 1), 4);
  EXPECT_TRUE(Logged().empty());
  EXPECT_TRUE(AsideFiles(Dir()).empty());
}

TEST_F(PrefsRecoveryTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
  const std::vector<std::string> contents = {"first damaged content", "second damaged content",
                                             "third damaged content"};
  for (const std::string& content : contents) {
    WriteAll(StorePath(), content);
    // Opening alone moves the damaged file aside. The store closes at the end of each round,
    // before the next content is written over its replacement.
    const Prefs prefs(StorePath());
  }
  const std::vector<std::string> aside = AsideFiles(Dir());
  ASSERT_EQ(aside.size(), contents.size());
  std::vector<std::string> kept;
  for (const std::string& name : aside) kept.push_back(ReadAll(Dir() / name));
  // The order of the aside names need not follow the order of the damage, so both lists are sorted
  // and only the contents are compared.
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected = contents;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(Logged().size(), contents.size());
}

}  // namespace
}  // namespace engine::test
