/*
 * Turns pointer events from the UI into button feedback and callbacks. The overloads that take
 * event data are the entries: they keep the held and pressed state, start the colour fade and then
 * call the virtual overload without arguments, which runs the callbacks, sprites, scale animation
 * and content shift. The global event comes last, after the button's own reaction. The colour fade
 * is a single tween held in crossFade_, while the scale animation is found again by its tween
 * name. Down and up are a pair: what down changes in state, colour and child positions, up undoes.
 */
#include "framework/entities/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Fields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Graphic.h"
#include "framework/entities/TweensManager.h"
#include "framework/kernel/Events.h"

namespace Orvane::Entities {

// --- Template fields ------------------------------------------------------------------------

void Button::ButtonSprites::VisitFields(engine::FieldVisitor& v, ButtonSprites& s) {
  // The strings are the keys by which templates name these fields, so renaming one breaks the
  // templates that use it.
  v.Field("onPointerEnter", s.onPointerEnter);
  v.Field("onPointerExit", s.onPointerExit);
  v.Field("onPointerDown", s.onPointerDown);
  v.Field("onPointerUp", s.onPointerUp);
  v.Field("onPointerClick", s.onPointerClick);
  v.Field("onSelect", s.onSelect);
  v.Field("onDisabled", s.onDisabled);
  v.Field("onEnabled", s.onEnabled);
}

void Button::ButtonScaleParameter::VisitFields(engine::FieldVisitor& v, ButtonScaleParameter& p) {
  v.Field("scale", p.scale);
  v.Field("time", p.time);
}

void Button::ButtonScale::VisitFields(engine::FieldVisitor& v, ButtonScale& s) {
  v.Field("onPointerEnter", s.onPointerEnter);
  v.Field("onPointerExit", s.onPointerExit);
  v.Field("onPointerDown", s.onPointerDown);
  v.Field("onPointerUp", s.onPointerUp);
  v.Field("onPointerClick", s.onPointerClick);
  v.Field("onSelect", s.onSelect);
}

void Button::VisitFields(engine::FieldVisitor& v, Button& b) {
  Node::VisitFields(v, b);
  v.Field("disableStaticHandlers", b.disableStaticHandlers);
  v.Field("useCustomSounds", b.useCustomSounds);
  v.Field("interactable", b.interactable);
  v.Field("buttonSprites", b.buttonSprites);
  v.Field("buttonScale", b.buttonScale);
  v.Field("targetGraphic", b.targetGraphic);
  v.Field("normalColor", b.normalColor);
  v.Field("pressedColor", b.pressedColor);
  v.Field("fadeDuration", b.fadeDuration);
  v.Field("isDependentContent", b.isDependentContent);
  v.Field("contentOffset", b.contentOffset);
}

// --- Entries --------------------------------------------------------------------------------

void Button::OnPointerDown(const engine::PointerEventData& /*data*/) {
  // Set before the interactable check, so a button enabled while it is held starts receiving the
  // per-frame move at once, though its down reaction never ran.
  active = true;
  if (!interactable) return;
  isPressed = true;
  CrossFade(pressedColor, fadeDuration);
  OnPointerDown();
  if (!disableStaticHandlers) Events::ButtonDown.Call();
}

void Button::OnPointerUp(const engine::PointerEventData& /*data*/) {
  active = false;
  if (!interactable) return;
  isPressed = false;
  CrossFade(normalColor, fadeDuration);
  OnPointerUp();
  if (!disableStaticHandlers) Events::ButtonUp.Call();
}

void Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
  if (!interactable) return;
  OnPointerClick();
  if (!disableStaticHandlers) Events::ButtonClicked.Call();
}

void Button::OnPointerEnter(const engine::PointerEventData& /*data*/) {
  // Plain hovering gives no reaction, because active is set by a press. Dragging off a held button
  // and back onto it runs exit and then enter, and enter does not shift the children again.
  if (active && interactable) OnPointerEnter();
}

void Button::OnPointerExit(const engine::PointerEventData& /*data*/) {
  if (active && interactable) OnPointerExit();
}

void Button::OnPointerMove(const engine::PointerEventData& /*data*/) {
  // Needs no press, unlike Update, so a move over an idle button also reaches pointerMove.
  if (interactable) OnPointerMove();
}

void Button::OnSelect(const engine::PointerEventData& /*data*/) {
  if (interactable) OnSelect();
}

// --- Reactions ------------------------------------------------------------------------------

void Button::OnPointerEnter() {
  OnPointerEnterSprites();
  OnPointerEnterScale();
}

void Button::OnPointerExit() {
  OnPointerExitSprites();
  OnPointerExitScale();
  MoveContentBack();
}

void Button::OnPointerDown() {
  // The callbacks run first, so a sprite set by a callback can be replaced by the event's own
  // sprite.
  pointerDown.Invoke();
  OnPointerDownSprites();
  OnPointerDownScale();
  if (isDependentContent) {
    MoveContent(contentOffset);
    isContentMoved = true;
  }
}

void Button::OnPointerUp() {
  pointerUp.Invoke();
  OnPointerUpSprites();
  OnPointerUpScale();
  MoveContentBack();
}

void Button::OnPointerClick() {
  pointerClick.Invoke();
  OnPointerClickSprites();
  OnPointerClickScale();
}

void Button::OnPointerMove() { pointerMove.Invoke(); }

void Button::OnSelect() {}

void Button::OnPointerEnterSprites() { SetSprite(buttonSprites.onPointerEnter.get()); }
void Button::OnPointerExitSprites() { SetSprite(buttonSprites.onPointerExit.get()); }
void Button::OnPointerDownSprites() { SetSprite(buttonSprites.onPointerDown.get()); }
void Button::OnPointerUpSprites() { SetSprite(buttonSprites.onPointerUp.get()); }
void Button::OnPointerClickSprites() { SetSprite(buttonSprites.onPointerClick.get()); }
void Button::OnSelectSprites() { SetSprite(buttonSprites.onSelect.get()); }

void Button::OnPointerEnterScale() { PlayScale(buttonScale.onPointerEnter); }
void Button::OnPointerExitScale() { PlayScale(buttonScale.onPointerExit); }
void Button::OnPointerDownScale() { PlayScale(buttonScale.onPointerDown); }
void Button::OnPointerUpScale() { PlayScale(buttonScale.onPointerUp); }
void Button::OnPointerClickScale() { PlayScale(buttonScale.onPointerClick); }
void Button::OnSelectScale() { PlayScale(buttonScale.onSelect); }

void Button::OnInteractionsEnable() {
  SetSprite(buttonSprites.onEnabled.get());
  interactable = true;
}

void Button::OnInteractionsDisable() {
  SetSprite(buttonSprites.onDisabled.get());
  interactable = false;
}

void Button::EnableInteractions() {
  // Set here as well as in the hook, so the flag is right even when an override of the hook does
  // not call this class's version.
  interactable = true;
  OnInteractionsEnable();
}

void Button::DisableInteractions() {
  interactable = false;
  OnInteractionsDisable();
}

void Button::SetInteractions(bool state) {
  if (state) {
    EnableInteractions();
  } else {
    DisableInteractions();
  }
}

// --- Frame, focus, destruction --------------------------------------------------------------

void Button::Update() {
  if (active && interactable) OnPointerMove();
}

void Button::OnApplicationFocus(bool focus) {
  if (focus || !isPressed) return;
  // A duration of 0 takes the immediate path in CrossFade, which also ends a fade still in
  // progress.
  CrossFade(normalColor, 0.0f);
  // Stopped before the scale is reset; a running animation would otherwise overwrite it on its
  // next step.
  StopTween(buttonScaleAnimationTweenName, false);
  SetScale(1.0f, 1.0f, 1.0f);
  isPressed = false;
}

void Button::OnDestroy() {
  // The fade's setter holds a pointer to the graphic and could still run after the button is gone.
  crossFade_.Kill();
  Node::OnDestroy();
}

// --- Helpers --------------------------------------------------------------------------------

void Button::CrossFade(const engine::Color& color, float duration) {
  // Two live fades would both write the graphic's colour, so the old one ends first, even when the
  // new colour is applied at once.
  crossFade_.Kill();
  engine::Graphic* graphic = targetGraphic.get();
  if (graphic == nullptr) return;
  if (duration <= 0.0f) {
    graphic->SetColor(color);
    return;
  }
  // The start colour is read from the graphic, so a release halfway through the press fade
  // continues from the colour then shown.
  crossFade_ = engine::ColorTo(
      Managers::TweensManager::GetEngine(world()), [graphic] { return graphic->color(); },
      [graphic](const engine::Color& c) { graphic->SetColor(c); }, color, duration);
  crossFade_.SetUnscaled(true).SetTarget(this);
}

void Button::PlayScale(const ButtonScaleParameter& parameter) {
  // Checked before the stop, so an event without an animation leaves a running one alone. With
  // scale 0.9 and time 0.2, all three axes go to 0.9 over 0.2 seconds.
  if (parameter.scale == 0.0f) return;
  StopTween(buttonScaleAnimationTweenName, false);
  Sequence({Scale(parameter.time, parameter.scale, parameter.scale, parameter.scale),
            Name(buttonScaleAnimationTweenName)});
}

void Button::MoveContent(const engine::Vector3& offset) {
  // The offset is added to where each child stands, so calls accumulate and each shift needs its
  // opposite.
  for (engine::Transform* child : transform().children()) child->SetLocalPosition(child->localPosition() + offset);
}

void Button::MoveContentBack() {
  // Exit and up both come here, and the flag makes the second call do nothing. With offset (0, -4,
  // 0), a child at y 10 goes to 6 on down and back to 10 on exit, and up leaves it there.
  // contentOffset must not change in between, since the way back is computed from its current
  // value.
  if (!isDependentContent || !isContentMoved) return;
  MoveContent(-contentOffset);
  isContentMoved = false;
}

}  // namespace Orvane::Entities
