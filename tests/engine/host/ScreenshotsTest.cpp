// Where screenshots may be written, checked before a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Paths.h"
#include "engine/host/Screenshots.h"

namespace engine {
namespace {

// Gives each test a fresh tree with a folder "here" and a plain file "file". The data directory is
// only named, not created, so a test can see who makes it and when.
class ScreenshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("orvane-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "here");
    { std::ofstream(root / "file") << "x"; }
    // Set through a static function with no object to hold it, so it is pointed at this test's
    // tree before each test runs.
    Paths::SetDataDirectory(root / "data");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(ScreenshotsTest, RefusesTargetsThatCannotBeWrittenNamingThePath) {
  // The cases use the fixture's root, so the table is built inside the test, after SetUp. A name
  // of just ".png" counts as having no file name before the ending.
  const struct {
    std::filesystem::path file;
    std::string problem;
  } cases[] = {
      {root / "here" / "shot.jpg", "must be a file name ending in .png"},
      {root / "here" / ".png", "must be a file name ending in .png"},
      {root / "here", "must be a file name ending in .png"},
      {root / "missing" / "deeper" / "shot.png", "the folder " + (root / "missing" / "deeper").string() + " does not exist"},
      {root / "file" / "shot.png", (root / "file").string() + " is not a folder"},
  };
  for (const auto& c : cases) {
    try {
      Screenshots::CheckTarget(c.file);
      ADD_FAILURE() << "accepted " << c.file;
    } catch (const std::invalid_argument& e) {
      // The message has to hold both the full target path and the reason, so each is searched for
      // on its own.
      EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(root / "missing")) << "no folder is made for a refused target";
  // This name passes the check on the ending, so the refusal must come from looking at what is on
  // disk.
  std::filesystem::create_directories(root / "shot.png");
  EXPECT_THROW(Screenshots::CheckTarget(root / "shot.png"), std::invalid_argument) << "a folder named like a PNG";
}

TEST_F(ScreenshotsTest, AcceptsAnExistingFolderAndMakesOnlyTheDataDirectorysScreenshotsFolder) {
  // The ending is matched without regard to case.
  EXPECT_NO_THROW(Screenshots::CheckTarget(root / "here" / "shot.PNG"));
  // Nothing has created the data directory yet, so accepting this target means that the check made
  // the screenshots folder, which the next line confirms.
  EXPECT_NO_THROW(Screenshots::CheckTarget(Screenshots::Folder() / "menu.png"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "data" / "screenshots"));
  const std::filesystem::path next = Screenshots::NextFile();
  EXPECT_EQ(next.parent_path(), Screenshots::Folder());
  EXPECT_EQ(next.extension(), ".png");
}

TEST_F(ScreenshotsTest, NextFileFailsNamingTheFolderWhenAFileTakesItsPlace) {
  // A plain file now holds the name the folder needs, so the folder can be neither found nor
  // created.
  std::filesystem::create_directories(root / "data");
  { std::ofstream(root / "data" / "screenshots") << "x"; }
  try {
    Screenshots::NextFile();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((root / "data" / "screenshots").string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
