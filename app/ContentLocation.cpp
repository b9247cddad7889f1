/*
 * Derives candidate folders from the binary's parent directory and returns the first layout whose
 * content folder exists. Paths are joined and normalised as text, and only the directory tests and
 * the CMake cache read touch the disk. DescribeContentSearch rebuilds the same candidates for the
 * error message, so a change to the search belongs in both.
 */
#include "app/ContentLocation.h"

#include <fstream>
#include <system_error>

namespace app {
namespace {

// The error_code overload does not throw: a missing or unreadable path counts as no directory and
// the search moves on.
bool IsDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::filesystem::path IfDirectory(const std::filesystem::path& path) { return IsDirectory(path) ? path : std::filesystem::path(); }

// The source directory a build tree was configured from, read from its CMakeCache.txt.
std::optional<std::filesystem::path> SourceTreeOf(const std::filesystem::path& buildTree) {
  std::ifstream cache(buildTree / "CMakeCache.txt");
  if (!cache) return std::nullopt;
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    // The length test skips an entry with no value, which would otherwise become an empty path.
    if (line.rfind(key, 0) == 0 && line.size() > key.size()) return std::filesystem::path(line.substr(key.size()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<ContentLocation> FindContent(const std::filesystem::path& binary) {
  const std::filesystem::path dir = binary.parent_path();
  if (IsDirectory(dir / "content")) {
    return ContentLocation{dir / "content", IfDirectory(dir / "generated-content"), "next to the binary"};
  }
  // For a binary in /opt/game/bin this gives /opt/game/share/orvane-runner.
  const std::filesystem::path share = (dir / ".." / "share" / "orvane-runner").lexically_normal();
  if (IsDirectory(share / "content")) {
    return ContentLocation{share / "content", IfDirectory(share / "generated-content"), "in the installed prefix"};
  }
  const std::filesystem::path buildTree = (dir / "..").lexically_normal();
  // Content comes from the source tree, but generated content from the build tree.
  if (const auto source = SourceTreeOf(buildTree); source && IsDirectory(*source / "content")) {
    return ContentLocation{*source / "content", IfDirectory(buildTree / "generated-content"),
                           "in the source tree of the build " + buildTree.string()};
  }
  return std::nullopt;
}

std::string DescribeContentSearch(const std::filesystem::path& binary) {
  const std::filesystem::path dir = binary.parent_path();
  return (dir / "content").string() + ", " + (dir / ".." / "share" / "orvane-runner" / "content").lexically_normal().string() +
         " and the source tree named by " + (dir / ".." / "CMakeCache.txt").lexically_normal().string();
}

std::filesystem::path RunningBinary() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

}  // namespace app
