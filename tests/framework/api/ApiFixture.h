#pragma once
// A content folder with the settings' api section pointing at a loopback server the test starts,
// a build record, a fresh data folder, and an HTTP client attached to a world.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "framework/api/Api.h"
#include "framework/resources/ContentStore.h"

namespace apitest {

class ApiFixture : public ::testing::Test {
 protected:
  ApiFixture() {
    std::filesystem::remove_all(root);
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetGeneratedContentDirectory({});
    engine::Paths::SetDataDirectory(root / "data");
    Write("Settings/build.yaml", "id: 42\nnumber: 7\n");
    client = std::make_unique<engine::HttpClient>();
    client->Attach(world);
    Orvane::Api::Api::SetClient(client.get());
  }
  ~ApiFixture() override {
    Orvane::Api::Api::SetClient(nullptr);
    std::filesystem::remove_all(root);
  }

  /// Points the settings' api section at `base` (call before the settings are first read).
  void Configure(const std::string& base) {
    Write("Settings/settings.yaml", "api:\n  basement: \"" + base + "\"\n  token: Ab3dE6gH9jK2mN5pQ8sT1\n");
    Orvane::ContentStore::Reset();
  }
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Runs frames until `done` holds (bounded: about five seconds).
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      world.RunFrame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-api-" + std::to_string(::getpid()));
  engine::World world;
  std::unique_ptr<engine::HttpClient> client;
};

/// Decodes a percent-encoded query component.
inline std::string Decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace apitest
