/*
 * Keeps the look of the character's fill in plain fields and pushes it to the shaders on each
 * Refresh. Resets and blinks change those fields or the property block, and the change shows once
 * Refresh has applied the block. The skin edge colour takes another path and goes straight to a
 * material. Each effect completes its own earlier run before it starts again, so two runs of one
 * effect do not write the same value.
 */
#include "game/character/CharacterFiller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/resources/Fields.h"
#include "game/character/MaterialPropertyBlockHelper.h"

namespace Orvane::Application {

using Entities::MaterialPropertyBlockHelper;

engine::Color Blend8Bit(const engine::Color& from, const engine::Color& to, float v) {
  const float t = std::clamp(v, 0.0f, 1.0f);
  const engine::Color32 a = engine::Color32::From(from);
  const engine::Color32 b = engine::Color32::From(to);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    // The cast drops the fraction: a channel going from 0 to 255 at t 0.5 gives 127.5, stored as
    // 127. At t 0 and t 1 the end values come out exactly.
    return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
  };
  return engine::Color32{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)}.ToColor();
}

void CharacterFiller::VisitFields(engine::FieldVisitor& v, CharacterFiller& f) {
  v.Field("fillAmount", f.fillAmount);
  v.Field("skinRenderer", f.skinRenderer);
}

void CharacterFiller::Awake() {
  Tweener::Awake();
  ReserveSequences();  // the blink first plays during a level
  // Read before a flash can change the material, because resets and flashes both return to this
  // colour.
  skinDefaultColor = GetSkinColor();
  mpb = gameObject().GetComponent<MaterialPropertyBlockHelper>();
}

engine::Color CharacterFiller::GetSkinColor() {
  if (!skinRenderer) return engine::Color::White();
  engine::Material* material = skinRenderer->material();
  return material != nullptr ? material->GetColor(skinColorName) : engine::Color::White();
}

void CharacterFiller::SetSkinColor(const engine::Color& color) {
  if (!skinRenderer) return;
  if (engine::Material* material = skinRenderer->material()) material->SetColor(skinColorName, color);
}

void CharacterFiller::OnReset() {
  SetSkinColor(skinDefaultColor);
  fillAmount = 0.0f;
  SetWhitnessPower(0.0f);
  // Comes last so that the zeroed fill and whiteness are applied now and not a frame later.
  Refresh();
}

void CharacterFiller::Refresh() {
  // This value is global to the shaders, so it is written even without a block helper.
  engine::ShaderGlobals::SetFloat(fillAmountName, fillAmount);
  if (mpb == nullptr) return;
  mpb->GetBlock().SetColor(fillColorName, fillColor);
  mpb->SetColor(engine::Color32::From(currentColor), MaterialPropertyBlockHelper::ColorTypes::Base, 0);
}

void CharacterFiller::SetWhitnessPower(float power) {
  if (mpb != nullptr) mpb->GetBlock().SetFloat(whitnessPowerName, power);
}

void CharacterFiller::PlayFillBlinkAnimation() {
  // Ends a running blink before fillColor is read below; otherwise start could be a half-whitened
  // colour, and the new blink would settle on it.
  if (fillBlinkSequence.IsValid()) fillBlinkSequence.Complete(true);
  const engine::Color start = fillColor;
  struct Blink {
    CharacterFiller* self;
    engine::Color start;
    void operator()(float v) const { self->fillColor = Blend8Bit(start, engine::Color::White(), v); }
  };
  static_assert(sizeof(Blink) <= 24);
  CharacterFiller* self = this;
  fillBlinkSequence = Sequence({Value(0.05f, 0.0f, 1.0f, engine::Setter<float>(Blink{this, start})),
                                Value(0.3f, 1.0f, 0.0f, engine::Setter<float>(Blink{this, start})),
                                Finish([self, start] { self->fillColor = start; })});
}

void CharacterFiller::PlayMeshBlinkEffect() {
  if (meshBlinkSequence.IsValid()) meshBlinkSequence.Complete(true);
  SetWhitnessPower(1.0f);
  CharacterFiller* self = this;
  meshBlinkSequence = Sequence({Delay(0.15f), Finish([self] { self->SetWhitnessPower(0.0f); })});
}

void CharacterFiller::PlaySkinColorAnimation(const engine::Color& targetColor) {
  // Read before the running flash is completed, so a repeated flash starts from the colour on
  // show. The way back heads for skinDefaultColor instead, so repeats do not shift the resting
  // colour.
  const engine::Color start = GetSkinColor();
  if (skinColorSequence.IsValid()) skinColorSequence.Complete(true);
  // Two colours and the filler do not fit the setter's inline store: keep them on the filler.
  flashFrom_ = start;
  flashTo_ = targetColor;
  CharacterFiller* self = this;
  skinColorSequence = Sequence({Value(0.2f, 0.0f, 1.0f, engine::Setter<float>([self](float v) {
                                  self->SetSkinColor(Blend8Bit(self->flashFrom_, self->flashTo_, v));
                                })),
                                Value(0.3f, 0.0f, 1.0f, engine::Setter<float>([self](float v) {
                                  self->SetSkinColor(Blend8Bit(self->flashTo_, self->skinDefaultColor, v));
                                })),
                                Finish([self] { self->SetSkinColor(self->skinDefaultColor); })});
}

}  // namespace Orvane::Application
