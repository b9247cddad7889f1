/*
 * Loads the runner's tuning values, checks them and hands out colours by type. Load first has the
 * base class read the asset, then tests the members in groups: fractions, non-negative numbers and
 * the colour list. GetCollectableColor still checks its index on every call, since a filled list
 * may be shorter than the type asked for.
 */
#include "game/settings/CharacterSettings.h"

#include <string>

#include "engine/resources/Fields.h"
#include "engine/resources/YamlDocument.h"
#include "framework/kernel/Exceptions.h"

namespace Orvane::Application::Settings {

const engine::Color& CharacterSettings::GetCollectableColor(std::int32_t index) const {
  // With three colours, indices 0 to 2 pass while -1 and 3 throw. The result refers into the
  // vector, so it stays valid only as long as the list is not changed.
  if (index < 0 || static_cast<std::size_t>(index) >= collectableColors.size()) {
    throw Exceptions::Exception("Character settings doesn't have color for collected type: " + std::to_string(index));
  }
  return collectableColors[static_cast<std::size_t>(index)];
}

// The strings are the keys written in the asset, so controllSensivity must keep its spelling for
// existing assets to load it.
void CharacterSettings::VisitOwnFields(engine::FieldVisitor& v, CharacterSettings& s) {
  v.Field("baseMaxSpeed", s.baseMaxSpeed);
  v.Field("controllSensivity", s.controllSensivity);
  v.Field("growthValueOnStart", s.growthValueOnStart);
  v.Field("scalePerGrowth", s.scalePerGrowth);
  v.Field("scaleMinValue", s.scaleMinValue);
  v.Field("fillOnStart", s.fillOnStart);
  v.Field("fillIncreaseValue", s.fillIncreaseValue);
  v.Field("fillDecreaseValue", s.fillDecreaseValue);
  v.Field("fillBouncePower", s.fillBouncePower);
  v.Field("fillTimeIncrease", s.fillTimeIncrease);
  v.Field("fillTimeDecrease", s.fillTimeDecrease);
  v.Field("fillBounceTime", s.fillBounceTime);
  v.Field("scaleTime", s.scaleTime);
  v.Field("decreaseEffectSkinColor", s.decreaseEffectSkinColor);
  v.Field("collectableColors", s.collectableColors);
}

void CharacterSettings::Load(const engine::YamlNode& node, const engine::LoadOptions& options) {
  // Must come first, as the checks below read the members it fills.
  SettingsClass::Load(node, options);
  // The field's own line when it is written, else the asset's.
  auto fail = [&node](std::string_view field, const std::string& problem) {
    const engine::YamlNode at = node.Find(field);
    (at ? at : node).Fail(std::string(typeName) + "." + std::string(field) + ": " + problem);
  };
  const struct {
    std::string_view name;
    float value;
  } fractions[] = {{"fillOnStart", fillOnStart},
                   {"fillIncreaseValue", fillIncreaseValue},
                   {"fillDecreaseValue", fillDecreaseValue},
                   {"fillBouncePower", fillBouncePower}};
  for (const auto& f : fractions) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(f.value >= 0.0f && f.value <= 1.0f)) fail(f.name, "must lie within 0 … 1, not " + std::to_string(f.value));
  }
  const struct {
    std::string_view name;
    float value;
  } nonNegative[] = {{"baseMaxSpeed", baseMaxSpeed},         {"scalePerGrowth", scalePerGrowth},
                     {"scaleMinValue", scaleMinValue},       {"fillTimeIncrease", fillTimeIncrease},
                     {"fillTimeDecrease", fillTimeDecrease}, {"fillBounceTime", fillBounceTime},
                     {"scaleTime", scaleTime}};
  for (const auto& f : nonNegative) {
    if (!(f.value >= 0.0f)) fail(f.name, "must be zero or more, not " + std::to_string(f.value));
  }
  if (growthValueOnStart < 0) fail("growthValueOnStart", "must be zero or more");
  // Also reached when the key is missing, as the list starts empty; the message then points at the
  // asset's node.
  if (collectableColors.empty()) fail("collectableColors", "needs at least one colour (colour type 0)");
}

}  // namespace Orvane::Application::Settings
