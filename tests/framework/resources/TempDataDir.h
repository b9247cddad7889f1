#pragma once
// Points the data directory at a fresh temporary folder for one test, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Paths.h"

class TempDataDir {
 public:
  TempDataDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    engine::Paths::SetDataDirectory(path_);
  }
  ~TempDataDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};
