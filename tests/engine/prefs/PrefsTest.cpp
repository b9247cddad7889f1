/*
 * Exercises the preference store on real files: setters leave changes pending in one Prefs object,
 * Save writes them, and another Prefs on the same path or a plain SQLite connection shows what
 * reached the file. Several tests keep a writer and a reader open together to tell pending changes
 * from saved ones. A getter answers a missing key, or one of another type, with the caller's
 * default, so where a stored value is expected the default passed in differs from it. The plain
 * connection also plants a trigger that makes a save fail.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/prefs/PrefsFixture.h"
#include "tests/engine/prefs/RawDatabase.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

using PrefsTest = PrefsFixture;

// Compares bytes because == takes -0.0f and 0.0f as equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PrefsTest, EveryTypeSurvivesCloseAndReopen) {
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"values.level", 12},
      {"int.zero", 0},
      {"int.minusOne", -1},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
  };
  const std::vector<std::pair<std::string, float>> floats = {
      {"float.tenth", 0.1f},
      {"float.negativeZero", -0.0f},  // the sign must survive
      {"float.max", std::numeric_limits<float>::max()},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.minusInfinity", -std::numeric_limits<float>::infinity()},
  };
  // The explicit lengths count the zero byte: 6 + 1 + 5 = 12 for the value and 3 + 1 + 10 = 14 for
  // the key. Without them the strings would end at the zero byte, as "before" and "key".
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"string.empty", ""},
      {"string.utf8", "Grüße, ключ, 日本 ✓"},
      {"string.embeddedNul", std::string("before\0after", 12)},
      {"string.long", std::string(200000, 'x')},
      {std::string("key\0with a nul", 14), "the whole key counts"},
  };
  {
    Prefs prefs(StorePath());
    for (const auto& [key, value] : ints) prefs.SetInt(key, value);
    for (const auto& [key, value] : floats) prefs.SetFloat(key, value);
    for (const auto& [key, value] : strings) prefs.SetString(key, value);
    // NaN stays out of the table because only its being NaN is required, not its exact bits.
    prefs.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    prefs.Save();
  }
  const Prefs prefs(StorePath());
  // The default 7 is not among the values, so a lost key cannot pass for a stored one.
  for (const auto& [key, value] : ints) EXPECT_EQ(prefs.GetInt(key, 7), value) << key;
  for (const auto& [key, value] : floats) EXPECT_TRUE(SameBits(prefs.GetFloat(key, 7.0f), value)) << key;
  for (const auto& [key, value] : strings) EXPECT_EQ(prefs.GetString(key, "default"), value) << key;
  EXPECT_TRUE(std::isnan(prefs.GetFloat("float.nan", 7.0f)));
  EXPECT_FALSE(prefs.HasKey("key")) << "a key is matched by all its bytes";
  EXPECT_TRUE(Logged().empty());
}

TEST_F(PrefsTest, PendingWritesAreSeenByTheWriterOnlyUntilSave) {
  Prefs writer(StorePath());
  // Opened before the write, so it also shows that a store already open sees a later save by
  // another one without being reopened.
  const Prefs reader(StorePath());
  writer.SetInt("values.level", 7);
  writer.SetString("media.review", "asked");

  EXPECT_TRUE(writer.HasPendingWrites());
  EXPECT_EQ(writer.GetInt("values.level", 1), 7);
  EXPECT_FALSE(reader.HasKey("values.level"));
  // A store opened while the change is pending must not see it either.
  EXPECT_FALSE(Prefs(StorePath()).HasKey("media.review"));

  writer.Save();
  EXPECT_FALSE(writer.HasPendingWrites());
  EXPECT_EQ(reader.GetInt("values.level", 1), 7);
  EXPECT_EQ(Prefs(StorePath()).GetString("media.review", ""), "asked");
}

TEST_F(PrefsTest, WritesNotSavedBeforeCloseAreDropped) {
  {
    Prefs prefs(StorePath());
    prefs.SetInt("values.currency", 5);
    prefs.Save();
    // Covers both kinds of unsaved change, a new value for a saved key and a key not saved before.
    // Closing must not write them, so 5 stays and "values.level" is absent.
    prefs.SetInt("values.currency", 6);
    prefs.SetInt("values.level", 2);
  }
  const Prefs prefs(StorePath());
  EXPECT_EQ(prefs.GetInt("values.currency", 0), 5);
  EXPECT_FALSE(prefs.HasKey("values.level"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllTakeEffectOnSave) {
  Prefs prefs(StorePath());
  const Prefs other(StorePath());
  prefs.SetInt("a", 1);
  prefs.SetFloat("b", 2.0f);
  prefs.SetString("c", "three");
  prefs.Save();

  prefs.DeleteKey("a");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", -1), -1);
  // The deletion is still pending, so the other store keeps seeing the saved row until the next
  // Save.
  EXPECT_TRUE(other.HasKey("a"));
  prefs.Save();
  EXPECT_FALSE(other.HasKey("a"));

  // The order counts here: DeleteAll hides what was saved before it, while keys set after it
  // survive the same Save. "b" also changes from a float to an int on the way.
  prefs.DeleteAll();
  prefs.SetInt("d", 4);
  prefs.SetInt("b", 5);  // set again after DeleteAll: kept
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_EQ(prefs.GetInt("b", 0), 5);
  EXPECT_TRUE(other.HasKey("c"));
  prefs.Save();

  const Prefs reopened(StorePath());
  EXPECT_FALSE(reopened.HasKey("c"));
  EXPECT_EQ(reopened.GetInt("b", 0), 5);
  EXPECT_EQ(reopened.GetInt("d", 0), 4);

  // A key deleted and set again within one batch ends up set; one set then deleted ends up absent.
  prefs.DeleteKey("d");
  prefs.SetInt("d", 6);
  prefs.SetInt("e", 7);
  prefs.DeleteKey("e");
  prefs.Save();
  // Both stores are open throughout, so these reads show the result of the batch as saved, not as
  // pending.
  EXPECT_EQ(other.GetInt("d", 0), 6);
  EXPECT_FALSE(other.HasKey("e"));
}

TEST_F(PrefsTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
  Prefs prefs(StorePath());
  prefs.SetInt("int", 5);
  prefs.SetFloat("float", 1.5f);
  prefs.SetString("string", "7");
  // The first round reads values that are still pending. The end of the round saves and reopens,
  // so the second round has to get the same answers from the file.
  for (const char* stage : {"pending", "saved"}) {
    SCOPED_TRACE(stage);
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("int", "default"), "default");
    EXPECT_EQ(prefs.GetInt("float", 9), 9);
    EXPECT_EQ(prefs.GetString("float", "default"), "default");
    EXPECT_EQ(prefs.GetInt("string", 9), 9);
    EXPECT_EQ(prefs.GetFloat("string", 2.5f), 2.5f);
    prefs.Save();
    // The new store has no pending changes, so it can answer only from what was saved.
    prefs = Prefs(StorePath());
  }
  // Setting a key to another type replaces its type.
  prefs.SetString("int", "now a string");
  prefs.Save();
  // The old int must be gone, not kept beside the string, so reading it as an int gives the
  // default.
  EXPECT_EQ(Prefs(StorePath()).GetInt("int", -3), -3);
  EXPECT_EQ(Prefs(StorePath()).GetString("int", ""), "now a string");
}

TEST_F(PrefsTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  const std::vector<std::string> texts = {
      "'; DROP TABLE prefs; --",
      "'; DROP TABLE x; --",
      "\" OR 1=1 --",
      "Robert'); DELETE FROM prefs; --",
      "?1",
      "it's",
      "it''s",
      "",
  };
  {
    Prefs prefs(StorePath());
    // Each text serves as key and as part of its value, so both ways into the database are tried.
    // "it's" and "it''s" must remain two keys, which shows that quotes are not doubled or folded.
    for (const std::string& text : texts) prefs.SetString(text, "value of " + text);
    prefs.SetString("plain", texts[0]);
    prefs.Save();
  }
  const Prefs prefs(StorePath());
  for (const std::string& text : texts) EXPECT_EQ(prefs.GetString(text, "<absent>"), "value of " + text) << text;
  EXPECT_EQ(prefs.GetString("plain", ""), texts[0]);
  // Counted through a plain connection: 8 texts and "plain" make 9 rows. Merged keys or a text run
  // as SQL would change the count.
  EXPECT_EQ(RawDatabase(StorePath()).QueryInt("SELECT count(*) FROM prefs"), static_cast<long long>(texts.size() + 1));
}

TEST_F(PrefsTest, FileCompanionsAndCreatedDirectoriesArePrivateWhateverTheUmask) {
  // With a mask of 0 the system takes no permission bits away, so the modes below are what the
  // store itself asks for. The mask belongs to the whole process and is put back afterwards.
  const mode_t previousMask = ::umask(0);
  const fs::path file = Dir() / "outer" / "inner" / "prefs.db";
  {
    Prefs prefs(file);
    prefs.SetInt("values.level", 3);
    prefs.Save();
    EXPECT_EQ(Mode(file), 0600u);
    // Checked while the store is open, as SQLite normally removes -wal and -shm when the last
    // connection closes.
    EXPECT_EQ(Mode(fs::path(file.string() + "-wal")), 0600u);
    EXPECT_EQ(Mode(fs::path(file.string() + "-shm")), 0600u);
    EXPECT_EQ(Mode(Dir() / "outer"), 0700u);
    EXPECT_EQ(Mode(Dir() / "outer" / "inner"), 0700u);
  }
  ::umask(previousMask);
  EXPECT_EQ(Prefs(file).GetInt("values.level", 0), 3);
}

TEST_F(PrefsTest, AnExistingLaxFileIsMadePrivate) {
  WriteAll(StorePath(), "");
  fs::permissions(StorePath(), fs::perms(0644));
  // Opening is enough to narrow the mode from 0644 to 0600; no Save is involved.
  const Prefs prefs(StorePath());
  EXPECT_EQ(Mode(StorePath()), 0600u);
}

TEST_F(PrefsTest, OpeningFailsNamingThePathWhenTheLocationIsUnusable) {
  WriteAll(Dir() / "blocker", "a file where a directory should be");
  fs::create_directory(Dir() / "directory.db");
  struct Case {
    const char* what;
    fs::path file;
    const char* problem;
  };
  // In the first case the missing "sub" would have to be created beneath a plain file, so making
  // the parent directories fails. In the second the path exists but cannot be opened as a file.
  const Case cases[] = {
      {"parent is a file", Dir() / "blocker" / "sub" / "prefs.db", "is not a directory"},
      {"store is a directory", Dir() / "directory.db", "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Prefs prefs(c.file);
      ADD_FAILURE() << "opened " << c.file;
    } catch (const PrefsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.file.string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
  }
}

TEST_F(PrefsTest, AFailedSaveWritesNothingNamesTheFileAndKeepsChangesPending) {
  Prefs prefs(StorePath());
  const Prefs reader(StorePath());
  RawDatabase raw(StorePath());
  prefs.SetInt("values.level", 3);
  prefs.SetString("values.d-poison", "x");
  prefs.SetInt("values.currency", 40);
  // Created only after the stores are open, because a store found with a trigger at opening is
  // moved aside. It refuses the middle key: "values.currency" sorts before "values.d-poison" and
  // "values.level" after it.
  raw.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'values.d-poison' "
      "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");

  try {
    prefs.Save();
    ADD_FAILURE() << "Save succeeded";
  } catch (const PrefsError& error) {
    EXPECT_NE(std::string(error.what()).find(StorePath().string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("refused by the test"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(prefs.HasPendingWrites());
  EXPECT_EQ(prefs.GetInt("values.level", 1), 3);
  // One transaction: the keys sorted before and after the refused one are not written either.
  EXPECT_FALSE(reader.HasKey("values.level"));
  EXPECT_FALSE(reader.HasKey("values.currency"));

  // With the obstacle gone the same pending changes are saved without being set again, the once
  // refused key included.
  raw.Exec("DROP TRIGGER refuse");
  prefs.Save();
  EXPECT_FALSE(prefs.HasPendingWrites());
  EXPECT_EQ(reader.GetInt("values.level", 1), 3);
  EXPECT_EQ(reader.GetInt("values.currency", 0), 40);
  EXPECT_EQ(reader.GetString("values.d-poison", ""), "x");
}

}  // namespace
}  // namespace engine::test
