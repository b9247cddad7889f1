#pragma once
// A content folder of the test's own holding the settings record (store index, package, links,
// the maker's accounts, one leaderboard) and a fresh data folder, for the phone-service facades.
// Each test runs in its own process, so the facades' static fields start empty.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "framework/kernel/Event.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/StorageManager.h"

namespace phonetest {

class PhoneServicesFixture : public ::testing::Test {
 protected:
  PhoneServicesFixture() {
    std::filesystem::remove_all(root);
    Write("Settings/settings.yaml",
          "data:\n  index: idx.runner\n  package: com.example.runner\n"
          "services:\n  leaderboards: [board.levels, board.coins]\n"
          "publisher:\n  twitterId: '123456789'\n  twitterName: makerhandle\n  facebookId: '123456789012345'\n"
          "  instagramId: makerhandle\n  youtubeId: channel/ABCDEFGHIJKLMNOPQRSTUVWX\n");
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetGeneratedContentDirectory({});
    engine::Paths::SetDataDirectory(root / "data");
    Orvane::ContentStore::Reset();
  }
  ~PhoneServicesFixture() override { std::filesystem::remove_all(root); }

  void Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Appends `name` to `journal` whenever `event` is raised.
  static void Track(Orvane::Event<>& event, std::vector<std::string>& journal, std::string name) {
    event += Orvane::Event<>::Subscriber::FromClosure([&journal, name] { journal.push_back(name); });
  }

  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvane-phone-" + std::to_string(::getpid()));
  engine::World world;
};

}  // namespace phonetest
