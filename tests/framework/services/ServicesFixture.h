#pragma once
// A content folder of the test's own (the settings record with the given default flags, the
// sound settings, the three audio player templates), a fresh data folder, the null audio back
// end attached to an active world stepped by fixed frames, and short test clips.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/Templates.h"
#include "framework/services/AudioAssets.h"
#include "framework/services/ServiceComponents.h"

namespace servicestest {

/// The settings record's default flags.
struct Defaults {
  bool music = true;
  bool sound = true;
  bool vibration = true;
};

class ServicesFixture : public ::testing::Test {
 protected:
  /// A quarter second: sums of frames are exact.
  static constexpr float kFrame = 0.25f;

  explicit ServicesFixture(Defaults defaults = {}) {
    std::filesystem::remove_all(root);
    Write("Settings/settings.yaml", "audio:\n  sound:\n    isEnableByDefault: " + Flag(defaults.sound) +
                                        "\n  music:\n    isEnableByDefault: " + Flag(defaults.music) +
                                        "\nvibration:\n  isEnableByDefault: " + Flag(defaults.vibration) + "\n");
    Write("Settings/settings.sound.yaml",
          "class: Orvane.Settings.Application.Sound\nglobalSpatialSettings:\n  maxDistance: 40\n"
          "  volumeRolloff: [[0, 1], [0.5, 0.25], [1, 0]]\n");
    for (const char* type : {"Music", "Sound", "SoundSpatial"})
      Write(std::string("Prefabs/Audio/") + type + ".yaml", std::string("name: Audio") + type +
                                                               "\ncomponents:\n  - AudioSource: {}\n"
                                                               "  - Orvane.Audio.Entities." + type + ": {}\n");
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetGeneratedContentDirectory({});
    engine::Paths::SetDataDirectory(root / "data");
    Orvane::ContentStore::Reset();
    Orvane::Templates::Reset();
    Orvane::Audio::AudioAssets::Reset();
    Orvane::Settings::SettingsClasses::Add(Orvane::Settings::FrameworkSettingsClasses());
    Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Audio::RegisterComponents);
    device = engine::AudioDevice::Open(engine::AudioBackend::Null());
    device->Attach(world);
  }
  ~ServicesFixture() override {
    device->Detach();
    std::filesystem::remove_all(root);
  }

  /// Writes `text` to the content file `relative`.
  void Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// A silent mono clip of `seconds` at 8 kHz.
  static std::unique_ptr<engine::AudioClip> Clip(std::string name, float seconds) {
    engine::PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = 8000;
    pcm.samples.assign(static_cast<std::size_t>(seconds * 8000.0f), std::int16_t{0});
    return std::make_unique<engine::AudioClip>(std::move(name), std::move(pcm));
  }
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }

  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvane-services-" + std::to_string(::getpid()));
  engine::World world;
  std::unique_ptr<engine::AudioDevice> device;

 private:
  static std::string Flag(bool value) { return value ? "true" : "false"; }
};

}  // namespace servicestest
