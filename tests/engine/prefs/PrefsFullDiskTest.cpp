// A full disk: the store opens with what it holds, reads it, keeps changes pending while saves
// fail, saves them once there is room again, and never moves the store aside. Runs on a small
// tmpfs of its own (needs the right to mount, as root in CI has); skipped where that is denied.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PrefsFixture.h"
#include "engine/prefs/Prefs.h"

namespace engine::test {
namespace {

class PrefsFullDisk : public PrefsFixture {
 protected:
  std::filesystem::path mountPoint;
  bool mounted = false;

  void SetUp() override {
    PrefsFixture::SetUp();
    mountPoint = Dir() / "disk";
    std::filesystem::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
    PrefsFixture::TearDown();
  }
  std::filesystem::path Store() const { return mountPoint / "prefs.db"; }
  std::filesystem::path Filler() const { return mountPoint / "filler"; }

  // Writes until the disk refuses another byte.
  void FillDisk() const {
    std::ofstream out(Filler(), std::ios::binary | std::ios::app);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    std::ofstream tail(Filler(), std::ios::binary | std::ios::app);
    while (tail.put('x') && tail.flush()) {
    }
  }
  void FreeDisk() const { std::filesystem::remove(Filler()); }
  std::vector<std::string> Aside() const { return NamesStartingWith(mountPoint, "prefs.db.corrupt"); }
};

TEST_F(PrefsFullDisk, AnExistingStoreOpensReadsAndSavesWhenSpaceReturns) {
  {
    Prefs prefs(Store());
    prefs.SetInt("values.level", 7);
    prefs.SetString("name", "runner");
    prefs.Save();
  }
  FillDisk();
  Prefs prefs(Store());
  EXPECT_NE(prefs.WriteProblem().find("the disk is full"), std::string::npos) << prefs.WriteProblem();
  EXPECT_EQ(prefs.GetInt("values.level", 1), 7);
  EXPECT_EQ(prefs.GetString("name", ""), "runner");
  prefs.SetInt("values.level", 8);
  try {
    prefs.Save();
    ADD_FAILURE() << "saved on a full disk";
  } catch (const PrefsError& e) {
    EXPECT_NE(std::string(e.what()).find(Store().string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("full"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(prefs.HasPendingWrites());
  EXPECT_EQ(prefs.GetInt("values.level", 1), 8);
  FreeDisk();
  prefs.Save();
  EXPECT_FALSE(prefs.HasPendingWrites());
  EXPECT_EQ(prefs.WriteProblem(), "");
  EXPECT_EQ(Prefs(Store()).GetInt("values.level", 1), 8);
  EXPECT_EQ(Prefs(Store()).GetString("name", ""), "runner");
  EXPECT_TRUE(Aside().empty());
}

TEST_F(PrefsFullDisk, ANewStoreOnAFullDiskStartsEmptyAndSavesLater) {
  FillDisk();
  Prefs prefs(Store());
  EXPECT_EQ(prefs.GetInt("values.level", 1), 1);
  prefs.SetInt("values.level", 2);
  EXPECT_THROW(prefs.Save(), PrefsError);
  FreeDisk();
  prefs.Save();
  EXPECT_EQ(Prefs(Store()).GetInt("values.level", 1), 2);
  EXPECT_TRUE(Aside().empty());
}

}  // namespace
}  // namespace engine::test
