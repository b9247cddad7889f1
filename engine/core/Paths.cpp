/*
 * Keeps the data, content and generated-content directories in process-wide slots that the setters
 * overwrite. The data directory is worked out from the environment when first asked for, and
 * created on disk only through EnsureDataDirectory. Getters return references into the slots, so a
 * later setter call changes what an earlier caller still refers to.
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::Paths {
namespace {

// Empty until set or first asked for: the default is found on first use.
std::filesystem::path& DataSlot() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path& ContentSlot() {
  static std::filesystem::path path = "content";
  return path;
}

std::filesystem::path& GeneratedSlot() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  // A relative value is skipped like a missing one; used as it is, it would put the data below the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "orvane-runner";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "orvane-runner";
  }
  // No HOME (a service, a stripped environment): the account's home directory.
  std::vector<char> buffer(16384);
  // The strings in entry point into buffer, so pw_dir must be copied into a path before buffer
  // goes out of scope.
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, and reports that through a null found;
  // both need checking.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir) / ".local" / "share" / "orvane-runner";
  }
  throw std::runtime_error(
      "No per-user data directory: XDG_DATA_HOME and HOME are not set and the account has no home directory; "
      "name one with --data-dir");
}

const std::filesystem::path& DataDirectory() {
  std::filesystem::path& slot = DataSlot();
  // An empty slot means not chosen yet, so setting an empty path brings the default back. If
  // finding the default throws, the slot stays empty and the next call tries again.
  if (slot.empty()) slot = DefaultDataDirectory();
  return slot;
}
void SetDataDirectory(std::filesystem::path directory) { DataSlot() = std::move(directory); }

const std::filesystem::path& EnsureDataDirectory() {
  const std::filesystem::path& dir = DataDirectory();
  std::error_code error;
  // An error here just reads as no directory; create_directories then resets error and reports its
  // own outcome.
  if (!std::filesystem::is_directory(dir, error)) {
    std::filesystem::create_directories(dir, error);
    if (error) {
      throw std::runtime_error("Cannot create the data directory " + dir.string() + ": " + error.message());
    }
    // Only the user may read what the game keeps about them.
    if (::chmod(dir.c_str(), 0700) != 0) {
      throw std::runtime_error("Cannot restrict the data directory " + dir.string() + ": " + std::strerror(errno));
    }
  }
  return dir;
}

const std::filesystem::path& ContentDirectory() { return ContentSlot(); }
void SetContentDirectory(std::filesystem::path directory) { ContentSlot() = std::move(directory); }

const std::filesystem::path& GeneratedContentDirectory() { return GeneratedSlot(); }
void SetGeneratedContentDirectory(std::filesystem::path directory) { GeneratedSlot() = std::move(directory); }

}  // namespace engine::Paths
