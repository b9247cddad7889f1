/*
 * Picks names for new screenshots and vets a path chosen by the caller, writing no image itself.
 * Both routes share one folder-making step: picking a name runs it each time, vetting a path only
 * when the missing parent is the screenshots folder itself. Failures surface as runtime_error from
 * the first route and invalid_argument from the second.
 */
#include "engine/host/Screenshots.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Paths.h"

namespace engine::Screenshots {
namespace {

// create_directory makes one level only, so the data directory has to be ensured first.
void MakeFolder() {
  Paths::EnsureDataDirectory();
  const std::filesystem::path folder = Folder();
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return;
  std::filesystem::create_directory(folder, error);
  if (error) throw std::runtime_error("Cannot make the screenshots folder " + folder.string() + ": " + error.message());
}

// Case is ignored, so "a.PNG" passes. A file named just ".png" fails, because std::filesystem
// gives such a name no extension.
bool EndsInPng(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" && file.stem() != "";
}

}  // namespace

std::filesystem::path Folder() { return Paths::DataDirectory() / "screenshots"; }

std::filesystem::path NextFile() {
  MakeFolder();
  const std::filesystem::path folder = Folder();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds, so a second file in the same second gets "-2" and a third
  // "-3". The name is not reserved: until the file is written, another call can return it again.
  for (int n = 2; std::filesystem::exists(file); ++n) {
    file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return file;
}

void CheckTarget(const std::filesystem::path& file) {
  const std::string name = file.string();
  if (!EndsInPng(file)) throw std::invalid_argument("The screenshot " + name + " must be a file name ending in .png");
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw std::invalid_argument("The screenshot " + name + " is a folder; name a .png file");
  }
  // A bare "a.png" has an empty parent path, which stands for the current directory.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::exists(folder, error)) {
    // Both sides are made absolute and canonical so that a relative or symlinked spelling of the
    // screenshots folder still matches; the weak form accepts parts that do not exist yet.
    const auto canonicalFolder = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
    const auto dataFolder = std::filesystem::weakly_canonical(std::filesystem::absolute(Folder()), error);
    if (canonicalFolder != dataFolder) {
      throw std::invalid_argument("The screenshot " + name + " cannot be written: the folder " + folder.string() +
                                  " does not exist");
    }
    try {
      MakeFolder();
    } catch (const std::runtime_error& e) {
      throw std::invalid_argument(std::string("The screenshot ") + name + " cannot be written: " + e.what());
    }
  }
  if (!std::filesystem::is_directory(folder, error)) {
    throw std::invalid_argument("The screenshot " + name + " cannot be written: " + folder.string() + " is not a folder");
  }
  // A writable folder does not make an existing file writable, so the file is tested separately.
  if (std::filesystem::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
    throw std::invalid_argument("The screenshot " + name + " cannot be written: the file is read-only");
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    throw std::invalid_argument("The screenshot " + name + " cannot be written: the folder " + folder.string() +
                                " is not writable");
  }
}

}  // namespace engine::Screenshots
