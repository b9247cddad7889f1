/*
 * Takes the trail's colour at each restart and afterwards rewrites only its alpha, so the hue
 * stays fixed while the streak fades. Awake must run first, because it finds the colour helper
 * that SetAlpha writes through. ResetAnimation then ties the two together by handing SetAlpha to
 * the tween as its setter.
 */
#include "game/character/VisorEffect.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Fields.h"
#include "engine/tween/Setter.h"
#include "game/character/MaterialPropertyBlockHelper.h"

namespace Orvane::Application::Entities {

void VisorEffect::VisitFields(engine::FieldVisitor& v, VisorEffect& e) { v.Field("trailRenderer", e.trailRenderer); }

void VisorEffect::Awake() {
  Tweener::Awake();
  animation = gameObject().GetComponent<engine::Animation>();
  mpBlock = gameObject().GetComponent<MaterialPropertyBlockHelper>();
}

void VisorEffect::SetAlpha(float alpha) {
  if (mpBlock == nullptr) return;
  mpBlock->SetColor(engine::Color32::From({trailColor_.r, trailColor_.g, trailColor_.b, alpha}), MaterialPropertyBlockHelper::ColorTypes::Base, 0);
}

void VisorEffect::ResetAnimation() {
  // Two live fades would both write the alpha, so the old one goes before the colour is read
  // again.
  if (fade_.IsValid()) fade_.Kill(false);
  engine::TrailRenderer* trail = trailRenderer.get();
  // Without a trail the last trailColor_ is kept and the fade still runs.
  if (trail != nullptr) {
    trail->Clear();
    engine::MaterialPropertyBlock block;
    trail->GetPropertyBlock(block);
    trailColor_ = block.GetColor(MaterialPropertyBlockHelper::materialBaseColorName);
  }
  SetAlpha(1.0f);
  fade_ = Sequence({Value(0.8f, 1.0f, 0.0f, engine::Setter<float>::Member<&VisorEffect::SetAlpha>(*this))});
}

}  // namespace Orvane::Application::Entities
