/*
 * Exercises a key-value store that answers from memory and reaches its file only on a save. The
 * store is used through static calls, so each test first constructs a TempDataDir, which points
 * the data directory at an empty folder before the first read. To see what is really on disk, the
 * tests open a separate engine::Prefs on the same path and compare it with what the static calls
 * return. The last test fills a small file system to follow a failed save from the first notice to
 * recovery.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/resources/StorageManager.h"

using Orvane::Managers::StorageManager;

TEST(StorageManager, AFreshInstallReadsTheDefaults) {
  TempDataDir data;
  EXPECT_EQ(StorageManager::GetInt("values.level", 1), 1);
  EXPECT_EQ(StorageManager::GetInt("values.currency", 0), 0);
  EXPECT_FALSE(StorageManager::HasKey("values.level"));
  // The store lives below the data directory, readable by the user only.
  EXPECT_EQ(StorageManager::FilePath(), data.path() / "preferences.db");
  struct stat info {};
  ASSERT_EQ(::stat(data.path().c_str(), &info), 0);
  // The mask drops the file type bits that stat returns along with the permissions, leaving read,
  // write and search for the owner only.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(StorageManager, BooleansAreStoredAsOneAndZero) {
  TempDataDir data;
  StorageManager::SetBool("flag", true);
  // The fallback of -1 differs from both stored forms, so a missing key cannot pass for true or
  // false.
  EXPECT_EQ(StorageManager::GetInt("flag", -1), 1);
  StorageManager::SetBool("flag", false);
  EXPECT_EQ(StorageManager::GetInt("flag", -1), 0);
  StorageManager::SetInt("flag", 2);
  EXPECT_FALSE(StorageManager::GetBool("flag", true));  // only 1 reads as true
  EXPECT_TRUE(StorageManager::GetBool("absent", true));
  EXPECT_FALSE(StorageManager::GetBool("absent", false));
}

TEST(StorageManager, IncreaseAndDecreaseStartFromZero) {
  TempDataDir data;
  StorageManager::IncreaseInt("up", 5);
  StorageManager::DecreaseInt("down", 5);
  // The fallback of 100 would show if the key had not been written: 0 + 5 gives 5, and 0 - 5 gives
  // -5 below.
  EXPECT_EQ(StorageManager::GetInt("up", 100), 5);
  EXPECT_EQ(StorageManager::GetInt("down", 100), -5);
  StorageManager::IncreaseInt("up", 3);
  EXPECT_EQ(StorageManager::GetInt("up", 0), 8);
}

TEST(StorageManager, OnlySavedWritesReachTheFile) {
  TempDataDir data;
  StorageManager::SetInt("values.level", 4);
  StorageManager::SetString("name", "jelly");
  StorageManager::SetFloat("volume", 0.25f);
  {
    // A second reader sees only the file, so the missing key shows that the three sets above are
    // still in memory. It is closed before the save, and a new reader is opened afterwards to load
    // the new contents.
    engine::Prefs reader(StorageManager::FilePath());
    EXPECT_FALSE(reader.HasKey("values.level"));
  }
  ASSERT_TRUE(StorageManager::Save());
  engine::Prefs reader(StorageManager::FilePath());
  EXPECT_EQ(reader.GetInt("values.level", 0), 4);
  EXPECT_EQ(reader.GetString("name", ""), "jelly");
  EXPECT_FLOAT_EQ(reader.GetFloat("volume", 0), 0.25f);
}

TEST(StorageManager, RemoveAndClear) {
  TempDataDir data;
  StorageManager::SetInt("a", 1);
  StorageManager::SetInt("b", 2);
  StorageManager::Save();
  StorageManager::Remove("a");
  EXPECT_FALSE(StorageManager::HasKey("a"));
  StorageManager::Clear();
  EXPECT_FALSE(StorageManager::HasKey("b"));
  engine::Prefs reader(StorageManager::FilePath());
  EXPECT_FALSE(reader.HasKey("b"));  // Clear saves
}

// A full disk at start-up: the game reads what is stored, is told once that progress cannot be
// saved and why, keeps playing, and saves once there is room; nothing is moved aside. On a small
// tmpfs of its own; skipped where mounting is denied.
TEST(StorageManager, AFullDiskIsToldOnceAndSavesWhenSpaceReturns) {
  TempDataDir data;
  // TempDataDir only chooses and empties the path, so the folder has to be made here to serve as a
  // mount point.
  std::filesystem::create_directories(data.path());
  if (::mount("tmpfs", data.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  // Declared after data and so destroyed before it: the tmpfs is detached first, and remove_all
  // then works on an ordinary folder instead of a busy mount point. MNT_DETACH lets the unmount
  // succeed even if a file is still open.
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{data.path()};
  {
    // A level of 6 is stored while there is still room, so the full disk later has something to
    // read.
    engine::Prefs earlier(data.path() / "preferences.db");
    earlier.SetInt("values.level", 6);
    earlier.Save();
  }
  const std::filesystem::path filler = data.path() / "filler";
  {
    std::ofstream out(filler, std::ios::binary);
    // Flushing after each byte brings the write error out at once, so the loop ends only when not
    // even one more byte fits.
    while (out.put('x') && out.flush()) {
    }
  }
  // Static, because the sink and the counter below are lambdas without captures. It outlives the
  // test body, hence the clear before use.
  static std::vector<std::string> lines;
  lines.clear();
  engine::Log::SetSink([](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  auto told = [] {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("Progress cannot be saved") != std::string::npos; });
  };

  // The first read alone brings the notice, before any save is tried, and still returns the stored
  // 6 rather than the fallback.
  EXPECT_EQ(StorageManager::GetInt("values.level", 1), 6);
  EXPECT_EQ(told(), 1);
  EXPECT_NE(lines.at(0).find("the disk is full"), std::string::npos) << lines.at(0);
  StorageManager::SetInt("values.level", 7);
  EXPECT_FALSE(StorageManager::Save());
  StorageManager::SetInt("values.currency", 30);
  EXPECT_FALSE(StorageManager::Save());
  // Two failed saves add no second notice, while the level set to 7 is still held in memory.
  EXPECT_EQ(told(), 1);
  EXPECT_EQ(StorageManager::GetInt("values.level", 1), 7);

  // Removing the filler frees the space. The next save then has to write both values that failed
  // before, 7 and 30, without their being set again.
  std::filesystem::remove(filler);
  EXPECT_TRUE(StorageManager::Save());
  EXPECT_EQ(lines.back(), "Progress is saved again.");
  // The capture ends here so that log lines of later tests do not go into the list.
  engine::Log::SetSink(nullptr);
  const engine::Prefs after(data.path() / "preferences.db");
  EXPECT_EQ(after.GetInt("values.level", 1), 7);
  EXPECT_EQ(after.GetInt("values.currency", 0), 30);
  // A file that could not be written for lack of space must not be taken for a damaged one and
  // renamed.
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}
