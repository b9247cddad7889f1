#include "engine/core/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::Paths {
namespace {

std::filesystem::path& DataSlot() {
  static std::filesystem::path path = DefaultDataDirectory();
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
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "orvane-runner";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "orvane-runner";
  }
  return "orvane-data";
}

const std::filesystem::path& DataDirectory() { return DataSlot(); }
void SetDataDirectory(std::filesystem::path directory) { DataSlot() = std::move(directory); }

const std::filesystem::path& EnsureDataDirectory() {
  const std::filesystem::path& dir = DataSlot();
  std::error_code error;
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
