#pragma once
// A content folder in the temporary directory, removed when the test ends.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace restest {

class TempContent {
 public:
  TempContent() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("orvane-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  /// The content folder.
  std::filesystem::path content() const { return root_ / "content"; }
  /// A folder next to the content folder (outside it).
  std::filesystem::path outside() const { return root_; }

  /// Writes `text` to `relative` under the content folder, creating folders.
  void Write(std::string_view relative, std::string_view text) const { WriteAt(content() / relative, text); }
  static void WriteAt(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace restest
