// Character: growth, fill and colour.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/tween/Ease.h"
#include "game/character/Character.h"
#include "game/character/CharacterFiller.h"
#include "game/settings/CharacterSettings.h"

namespace Orvane::Application::Entities {

// Must run before any growth is applied: the scales below are multiples of this value, and reading
// it later would compound them.
void Character::InitGrowth() { initialScale = transform().localScale(); }

// The scale is linear in growth, and a negative growth counts as 0. With scaleMinValue 1 and
// scalePerGrowth 0.1, growth 3 gives 1.3 times initialScale.
engine::Vector3 Character::DefineScalePerGrowth(std::int32_t growth) {
  const Settings::CharacterSettings& s = RequireSettings();
  return initialScale * s.scaleMinValue + initialScale * (s.scalePerGrowth * static_cast<float>(std::max(growth, 0)));
}

void Character::SetCurrentGrowth(std::int32_t value) {
  currentGrowth = value;
  OnGrowthUpdated();
}

float Character::GetCurrentFill() { return currentFillValue; }

void Character::SetCurrentFill(float value) {
  // Snaps to steps of 0.001 before clamping, so 0.3334 becomes 0.333. This keeps rounding errors
  // from piling up over many small changes, and lets the full and empty tests meet 1 and 0.
  currentFillValue = engine::Mathf::Clamp01(std::nearbyint(value / 0.001f) * 0.001f);
}

bool Character::IsFillIncreasePossible() { return !engine::Mathf::Approximately(GetCurrentFill(), 1.0f); }

bool Character::IsFillDecreasePossible() { return !engine::Mathf::Approximately(GetCurrentFill(), 0.0f); }

std::int32_t Character::GetCollectedType() { return collectedType; }

void Character::SetCollectedType(std::int32_t value) {
  if (value == collectedType) return;
  collectedType = value;
  CollectedTypeUpdated();
}

engine::Color Character::GetCurrentFillColor() { return RequireSettings().GetCollectableColor(GetCollectedType()); }

void Character::CollectedTypeUpdated() {
  const engine::Color c = GetCurrentFillColor();
  if (filler != nullptr) filler->SetCurrentColor(c);
}

void Character::OnReachedMinGrowthValue() { Lose(); }

// The call that fills the bar does not grow the character; the next one does. With
// fillIncreaseValue 0.25 and an empty fill, four calls reach 1 and the fifth adds one growth and
// empties the fill.
void Character::GrowthIncrease() {
  const Settings::CharacterSettings& s = RequireSettings();
  if (IsFillIncreasePossible()) {
    SetCurrentFill(GetCurrentFill() + s.fillIncreaseValue);
    StartFillAnimation(s.fillTimeIncrease, GetCurrentFill());
    OnFillIncreased();
    return;
  }
  currentGrowth += 1;
  OnGrowthUpdated();
  SetCurrentFill(0.0f);
  StartFillAnimation(0.0f, 0.0f);
  StartScaleAnimation(s.scaleTime, DefineScalePerGrowth(currentGrowth));
  PlayGrowthEffect();
  OnGrowthIncreased();
}

// Takes from the fill first, then from growth, then loses. Losing a growth leaves the fill empty,
// so with fill 0.25, growth 1 and a step of 0.25, the first call empties the fill, the second
// brings growth to 0 and the third ends in Lose.
void Character::GrowthDecrease() {
  const Settings::CharacterSettings& s = RequireSettings();
  if (filler != nullptr) filler->PlaySkinColorAnimation(s.decreaseEffectSkinColor);
  if (IsFillDecreasePossible()) {
    SetCurrentFill(GetCurrentFill() - s.fillDecreaseValue);
    StartFillAnimation(s.fillTimeDecrease, GetCurrentFill());
    OnFillDecreased();
  } else if (currentGrowth > 0) {
    currentGrowth -= 1;
    OnGrowthUpdated();
    StartScaleAnimation(s.scaleTime, DefineScalePerGrowth(currentGrowth));
    OnGrowthDecreased();
  } else {
    OnReachedMinGrowthValue();
  }
}

void Character::StartScaleAnimation(float time, const engine::Vector3& scaleTarget) {
  // Two live scale sequences would both write the transform, so the old one stops where it is and
  // the new one continues from there.
  if (scaleSequence.IsValid()) scaleSequence.Kill(false);
  engine::Tween tween = Scale(time, scaleTarget);
  tween.SetEase(engine::Ease::OutQuart);
  scaleSequence = Sequence({tween});
}

void Character::StartFillAnimation(float time, float fillTarget) {
  const Settings::CharacterSettings& s = RequireSettings();
  fillTarget = engine::Mathf::Clamp01(fillTarget);
  if (fillSequence.IsValid()) fillSequence.Kill(false);
  if (filler == nullptr) return;
  CharacterFiller* target = filler;
  const engine::Setter<float> write([target](float v) { target->fillAmount = engine::Mathf::Clamp01(v); });
  const float f = filler->fillAmount;
  if (fillTarget > f) {
    // A rising fill shoots past its target in proportion to the distance, then settles back. From
    // 0.2 to 0.6 with fillBouncePower 0.5 it peaks at 0.8; a peak above 1 is cut to 1.
    const float overshoot = engine::Mathf::Clamp01(fillTarget + s.fillBouncePower * (fillTarget - f));
    engine::Tween rise = Value(engine::Mathf::Clamp01(time + s.fillBounceTime), f, overshoot, write);
    rise.SetEase(engine::Ease::OutQuart);
    engine::Tween settle = Value(s.fillBounceTime, overshoot, fillTarget, write);
    fillSequence = Sequence({rise, settle});
  } else {
    engine::Tween fall = Value(time, f, fillTarget, write);
    fall.SetEase(engine::Ease::OutQuart);
    fillSequence = Sequence({fall});
  }
}

void Character::ResetGrowth() {
  const Settings::CharacterSettings& s = RequireSettings();
  if (fillSequence.IsValid()) fillSequence.Kill(false);
  if (scaleSequence.IsValid()) scaleSequence.Kill(false);
  fillSequence = {};
  scaleSequence = {};
  SetCollectedType(DEFAULT_COLLECTED_TYPE);
  SetCurrentFill(s.fillOnStart);
  currentGrowth = s.growthValueOnStart;
  OnGrowthUpdated();
  transform().SetLocalScale(DefineScalePerGrowth(currentGrowth));
  // SetCollectedType returns early when the type is already the default, so the filler's colour is
  // refreshed here in either case.
  CollectedTypeUpdated();
  StartFillAnimation(0.0f, GetCurrentFill());
}

}  // namespace Orvane::Application::Entities
