/*
 * Names the build for recordings and prepares the temporary store a replay starts from. Run points
 * the data directory at it before the game loads, and declares it before the world so that it is
 * removed after the world is gone.
 */
#include "app/Replay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "framework/resources/Build.h"
#include "framework/resources/StorageManager.h"
#include "game/flow/LevelsManager.h"

namespace app {

std::string BuildId() {
  Orvane::Build::EnsureInitialized();
  const auto& info = Orvane::Build::info();
  if (!info || info->commit.empty() || info->commit == "unknown") return "unknown";
  return info->version + " " + info->commit;
}

ReplayDataDirectory::ReplayDataDirectory(std::int32_t startLevel) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-replay-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy;
  // pattern stays intact for the message.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("Cannot make a data directory for the replay at " + pattern + ": " + std::strerror(errno));
  }
  path_ = buffer.data();
  engine::Prefs store(path_ / Orvane::Managers::StorageManager::fileName);
  store.SetInt(Orvane::Application::Managers::LevelsManager::levelStorageKey, startLevel);
  store.Save();
}

ReplayDataDirectory::~ReplayDataDirectory() {
  // Clean-up errors are dropped, since an exception leaving a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
