#pragma once
// A private temporary directory per test and a recording log sink.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::test {

struct LoggedLine {
  LogLevel level;
  std::string text;
};

class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Lines logged since SetUp (or the last Logged().clear()).
  static std::vector<LoggedLine>& Logged();

  /// The test's own empty directory, removed afterwards.
  const std::filesystem::path& Dir() const { return dir; }
  /// The usual store location inside Dir().
  std::filesystem::path StorePath() const { return dir / "prefs.db"; }

  static std::string ReadAll(const std::filesystem::path& file);
  static void WriteAll(const std::filesystem::path& file, const std::string& bytes);
  /// Names of the entries of `directory` that start with `prefix`, sorted.
  static std::vector<std::string> NamesStartingWith(const std::filesystem::path& directory, const std::string& prefix);
  /// Permission bits (st_mode & 0777) of `file`.
  static unsigned Mode(const std::filesystem::path& file);

 private:
  static void Record(LogLevel level, std::string_view line);
  std::filesystem::path dir;
  LogSink previousSink = nullptr;
};

}  // namespace engine::test
