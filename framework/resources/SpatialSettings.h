#pragma once
// Orvane::Settings::SpatialSettings — the 3-D falloff given to spatial sound players, and the
// tuning asset that holds one (SpatialSettingAsset, "settings").
//
// volumeRolloff is the custom rolloff curve: (distance / maxDistance, volume) keys. The engine's
// sources have no reverb zones and no stereo spread, so reverbZoneMix and spread are kept as
// content but change nothing in playback.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "framework/resources/BaseSettings.h"

namespace engine {
class AudioSource;
class FieldVisitor;
}  // namespace engine

namespace Orvane::Settings {

struct SpatialSettings {
  std::int32_t reverbZoneMix = 1;
  std::int32_t dopplerLevel = 1;
  std::int32_t spread = 360;
  std::vector<engine::Vector2> volumeRolloff{{0.0f, 1.0f}, {1.0f, 0.0f}};
  float maxDistance = 300.0f;

  /// Gives `source` the curve as its custom rolloff, the doppler level and the maximum distance.
  void ApplyTo(engine::AudioSource& source) const;

  static void VisitFields(engine::FieldVisitor& v, SpatialSettings& s);
};

class SpatialSettingAsset : public SettingsClass<SpatialSettingAsset, BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Settings.SpatialSettingAsset";
  SpatialSettings settings;
  static void VisitOwnFields(engine::FieldVisitor& v, SpatialSettingAsset& a) { v.Field("settings", a.settings); }
};

}  // namespace Orvane::Settings
