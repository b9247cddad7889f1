#pragma once
// Orvane::Application::Settings::CharacterSettings — the runner's tuning asset,
// "Settings/settings.character" (class Orvane.Application.Settings.CharacterSettings). The
// defaults are those of a newly made asset; the shipped asset sets speed, sensitivity and the
// colours.
//
//   class: Orvane.Application.Settings.CharacterSettings
//   baseMaxSpeed: 9
//   controllSensivity: 0.012
//   collectableColors: ["#F2C14E", "#3FA7D6", "#E5566B"]

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "framework/resources/BaseSettings.h"

namespace Orvane::Application::Settings {

class CharacterSettings : public Orvane::Settings::SettingsClass<CharacterSettings, Orvane::Settings::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.CharacterSettings";

  float baseMaxSpeed = 0.0f;            ///< forward speed at speed factor 1 (units per step of 1/60 s)
  float controllSensivity = 0.0f;       ///< change of the wanted offset per pixel of finger travel
  std::int32_t growthValueOnStart = 1;  ///< growth level after a reset
  float scalePerGrowth = 0.3f;          ///< scale added per growth level (× the initial scale)
  float scaleMinValue = 0.7f;           ///< scale at growth level 0 (× the initial scale)
  float fillOnStart = 0.0f;             ///< 0 … 1
  float fillIncreaseValue = 0.2f;       ///< 0 … 1, per item of the own colour
  float fillDecreaseValue = 0.2f;       ///< 0 … 1, per wrong item or obstacle hit
  float fillBouncePower = 0.3f;         ///< 0 … 1, overshoot of a rising fill
  float fillTimeIncrease = 1.0f;        ///< seconds
  float fillTimeDecrease = 0.2f;        ///< seconds
  float fillBounceTime = 0.2f;          ///< seconds of the settle-back
  float scaleTime = 0.2f;               ///< seconds of a growth change's scale animation
  engine::Color decreaseEffectSkinColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<engine::Color> collectableColors;  ///< colour of each colour type

  /// collectableColors[index]; Exceptions::Exception "Character settings doesn't have color for
  /// collected type: {index}" when there is none.
  const engine::Color& GetCollectableColor(std::int32_t index) const;

  static void VisitOwnFields(engine::FieldVisitor& v, CharacterSettings& s);
  /// Loads the fields; fractions outside 0 … 1, negative times or scales, and an empty colour
  /// list are errors naming the file, line and field.
  void Load(const engine::YamlNode& node, const engine::LoadOptions& options) override;
};

}  // namespace Orvane::Application::Settings
