#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDataDir.h"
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
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(StorageManager, BooleansAreStoredAsOneAndZero) {
  TempDataDir data;
  StorageManager::SetBool("flag", true);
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
