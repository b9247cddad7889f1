/*
 * Checks how Build::LoadData turns "Settings/build.yaml" into an optional record, and what the two
 * ways of reading it do with and without one. The fixture points the content and generated paths
 * at empty folders and resets the store; a test then writes its file, calls LoadData and asks for
 * the result.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/Build.h"
#include "framework/resources/ContentStore.h"

using Orvane::Build;

namespace {

// A content folder and a generated-content folder of their own for one test.
class BuildTest : public ::testing::Test {
 protected:
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-build-" + std::to_string(::getpid()));
  std::filesystem::path content = root / "content";
  std::filesystem::path generated = root / "generated";

  void SetUp() override {
    // Write does not create folders, so both "Settings" folders have to exist before a test uses
    // it.
    std::filesystem::create_directories(content / "Settings");
    std::filesystem::create_directories(generated / "Settings");
    engine::Paths::SetContentDirectory(content);
    engine::Paths::SetGeneratedContentDirectory(generated);
    Orvane::ContentStore::Reset();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  }
  void TearDown() override {
    engine::Log::SetSink(nullptr);
    std::filesystem::remove_all(root);
  }
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
};

}  // namespace

TEST_F(BuildTest, ReadsTheGeneratedRecord) {
  Write(generated / "Settings/build.yaml",
        "id: 109889685\nnumber: 8\nversion: \"0.1.0\"\ncommit: \"68cc895\"\nbranch: \"main\"\nextra: ignored\n");
  Build::LoadData();
  // GetInfo throws when there is no record, so the test stops here first.
  ASSERT_TRUE(Build::info().has_value());
  const Build::Info& info = Build::GetInfo();
  EXPECT_EQ(info.id, 109889685);
  EXPECT_EQ(info.number, 8);
  EXPECT_EQ(info.version, "0.1.0");
  EXPECT_EQ(info.commit, "68cc895");
  EXPECT_EQ(info.branch, "main");
}

TEST_F(BuildTest, WithoutARecordGetInfoFailsWithTheMessage) {
  Build::LoadData();
  EXPECT_FALSE(Build::info().has_value());
  try {
    Build::GetInfo();
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Build info is only available when you build with Orvane Continues Integration.");
  }
}

TEST_F(BuildTest, ABrokenRecordStartsWithoutOne) {
  // An unclosed bracket is not valid YAML, while "twelve" below parses but is no number. Neither
  // may make LoadData throw, since a bad record must not stop the start.
  Write(content / "Settings/build.yaml", "id: [not a number\n");
  Build::LoadData();
  EXPECT_FALSE(Build::info().has_value());
  Write(content / "Settings/build.yaml", "id: twelve\n");
  Build::LoadData();
  EXPECT_FALSE(Build::info().has_value());
}
