#pragma once
// Recording and replaying a run of orvane-runner: the build's name in recordings, and the
// throw-away data directory a replay runs in, so that it never touches the player's progress.

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

/// The build as recordings name it: "<version> <commit>" from the build record, or "unknown".
std::string BuildId();

/// A fresh temporary data directory whose store holds only the level to start at; removed with
/// everything below it when destroyed.
class ReplayDataDirectory {
 public:
  /// std::runtime_error naming the folder when it cannot be made.
  explicit ReplayDataDirectory(std::int32_t startLevel);
  ~ReplayDataDirectory();
  ReplayDataDirectory(const ReplayDataDirectory&) = delete;
  ReplayDataDirectory& operator=(const ReplayDataDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
