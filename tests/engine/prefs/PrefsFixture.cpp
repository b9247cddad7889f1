/*
 * Gives each test a fresh directory under the system's temporary path and diverts log lines into a
 * list that the test can inspect. SetUp and TearDown bracket this, and the static helpers read,
 * write, list and stat files, throwing when that fails so that a broken setup is not taken for a
 * result.
 */
#include "tests/engine/prefs/PrefsFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::test {
namespace fs = std::filesystem;

void PrefsFixture::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "orvane-prefs-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  dir = pattern;
  Logged().clear();
  previousSink = Log::SetSink(&Record);
}

void PrefsFixture::TearDown() {
  Log::SetSink(previousSink);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  fs::remove_all(dir, ec);
}

std::vector<LoggedLine>& PrefsFixture::Logged() {
  // Static because the sink is a plain function without a fixture instance. The list outlives each
  // test, hence the clear in SetUp.
  static std::vector<LoggedLine> lines;
  return lines;
}

void PrefsFixture::Record(LogLevel level, std::string_view line) { Logged().push_back({level, std::string(line)}); }

std::string PrefsFixture::ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void PrefsFixture::WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> PrefsFixture::NamesStartingWith(const fs::path& directory, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // Searching from position 0 backwards can only match at the start, which makes this a prefix
    // test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

unsigned PrefsFixture::Mode(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + file.string());
  return static_cast<unsigned>(st.st_mode & 0777);
}

}  // namespace engine::test
