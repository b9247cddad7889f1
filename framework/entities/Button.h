#pragma once
// Orvane::Entities::Button — a UI entity that takes the pointer: pressed and released looks
// (sprites, scale animations, a colour cross-fade of its target graphic, its children moved by a
// content offset), its own callback lists and the global button events.
//
// Entries (the UI event system calls them):
//   down    active = true; if interactable: isPressed, cross-fade targetGraphic to pressedColor
//           over fadeDuration (unscaled), OnPointerDown(), then Events::ButtonDown unless
//           disableStaticHandlers
//   up      active = false; if interactable: not pressed, cross-fade to normalColor,
//           OnPointerUp(), then Events::ButtonUp unless disableStaticHandlers
//   click   if interactable: OnPointerClick(), then Events::ButtonClicked unless disableStaticHandlers
//   enter / exit   OnPointerEnter() / OnPointerExit() while a pointer is held on it (active) and
//                  it is interactable
//   move, select   OnPointerMove() / OnSelect() when interactable
// A button that is not interactable only tracks `active`. While held and interactable,
// pointerMove fires every frame (the per-frame hook). Losing the application's focus while
// pressed returns it to idle at once.
//
// Scale animations are sequences named "button.animation" (a new one stops the last), which
// StopTweens(false, …) leaves running. The audio references of the original content are not
// read by any code and are not carried here.

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ObjectRef.h"
#include "engine/ui/EventHandlers.h"
#include "framework/entities/Node.h"
#include "framework/statemachines/MulticastAction.h"

namespace engine {
class Graphic;
struct Sprite;
}  // namespace engine

namespace Orvane::Entities {

class Button : public Node,
               public engine::PointerClickHandler,
               public engine::PointerDownHandler,
               public engine::PointerUpHandler,
               public engine::PointerEnterHandler,
               public engine::PointerExitHandler,
               public engine::PointerMoveHandler,
               public engine::SelectHandler {
 public:
  /// The sprites shown on each event (each may be absent), by name in templates.
  struct ButtonSprites {
    engine::AssetRef<engine::Sprite> onPointerEnter;
    engine::AssetRef<engine::Sprite> onPointerExit;
    engine::AssetRef<engine::Sprite> onPointerDown;
    engine::AssetRef<engine::Sprite> onPointerUp;
    engine::AssetRef<engine::Sprite> onPointerClick;
    engine::AssetRef<engine::Sprite> onSelect;
    engine::AssetRef<engine::Sprite> onDisabled;
    engine::AssetRef<engine::Sprite> onEnabled;
    static void VisitFields(engine::FieldVisitor& visitor, ButtonSprites& sprites);
  };
  /// One event's scale animation: to `scale` (uniform) over `time` seconds; scale 0: none.
  struct ButtonScaleParameter {
    float scale = 0.0f;
    float time = 0.0f;
    static void VisitFields(engine::FieldVisitor& visitor, ButtonScaleParameter& parameter);
  };
  struct ButtonScale {
    ButtonScaleParameter onPointerEnter;
    ButtonScaleParameter onPointerExit;
    ButtonScaleParameter onPointerDown;
    ButtonScaleParameter onPointerUp;
    ButtonScaleParameter onPointerClick;
    ButtonScaleParameter onSelect;
    static void VisitFields(engine::FieldVisitor& visitor, ButtonScale& scale);
  };

  static constexpr std::string_view buttonScaleAnimationTweenName = Tweener::buttonScaleAnimationTweenName;

  Button() = default;
  ~Button() override = default;

  // --- The UI's pointer handler entries -------------------------------------------------------

  void OnPointerClick(const engine::PointerEventData& data) override;
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerEnter(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;
  void OnSelect(const engine::PointerEventData& data) override;
  /// The move entry: OnPointerMove() when interactable.
  void OnPointerMove(const engine::PointerEventData& data) override;

  // --- Reactions (virtual, in slot order) -----------------------------------------------------

  /// Sprites, scale.
  virtual void OnPointerEnter();
  /// Sprites, scale, the children moved back when they were moved.
  virtual void OnPointerExit();
  /// pointerDown callbacks, sprites, scale; the children moved by contentOffset when
  /// isDependentContent.
  virtual void OnPointerDown();
  /// pointerUp callbacks, sprites, scale, the children moved back.
  virtual void OnPointerUp();
  /// pointerClick callbacks, sprites, scale.
  virtual void OnPointerClick();
  /// pointerMove callbacks.
  virtual void OnPointerMove();
  /// Nothing.
  virtual void OnSelect();
  /// Each shows its sprite of buttonSprites when set (SetSprite).
  virtual void OnPointerEnterSprites();
  virtual void OnPointerExitSprites();
  virtual void OnPointerDownSprites();
  virtual void OnPointerUpSprites();
  virtual void OnPointerClickSprites();
  virtual void OnSelectSprites();
  /// Each, when its parameter's scale is not 0: StopTween("button.animation", false), then a
  /// sequence Scale(time, scale, scale, scale) named "button.animation".
  virtual void OnPointerEnterScale();
  virtual void OnPointerExitScale();
  virtual void OnPointerDownScale();
  virtual void OnPointerUpScale();
  virtual void OnPointerClickScale();
  virtual void OnSelectScale();
  /// Shows the onEnabled / onDisabled sprite when set; sets / clears interactable.
  virtual void OnInteractionsEnable();
  virtual void OnInteractionsDisable();
  /// Set interactable, then OnInteractionsEnable() / OnInteractionsDisable().
  virtual void EnableInteractions();
  virtual void DisableInteractions();
  virtual void SetInteractions(bool state);
  virtual bool IsInteractable() { return interactable; }

  /// Nothing (buttons have no create or dispose behaviour of their own).
  void OnCreate() override {}
  void OnDispose() override {}

  bool IsActive() const { return active; }
  /// The template fields: the configuration, not the pointer state or the callback lists.
  static void VisitFields(engine::FieldVisitor& visitor, Button& button);
  bool IsPressed() const { return isPressed; }

  // Fields, in order (the audio references are left out: nothing reads them).
  bool disableStaticHandlers = false;
  bool useCustomSounds = false;
  bool interactable = true;
  bool active = false;
  bool isPressed = false;
  ButtonSprites buttonSprites;
  ButtonScale buttonScale;
  /// The UI graphic whose colour is cross-faded (usually on the same object); none: no fade.
  engine::ComponentRef<engine::Graphic> targetGraphic;
  engine::Color normalColor = engine::Color::White();
  engine::Color pressedColor = engine::Color::White();
  float fadeDuration = 0.0f;
  MulticastAction<> pointerClick;
  MulticastAction<> pointerUp;
  MulticastAction<> pointerDown;
  MulticastAction<> pointerMove;
  bool isDependentContent = true;
  engine::Vector3 contentOffset;
  bool isContentMoved = false;

 protected:
  /// The per-frame hook: OnPointerMove() while active and interactable.
  void Update() override;
  /// Losing focus while pressed: back to normalColor at once, the scale animation stopped, scale
  /// (1, 1, 1), not pressed.
  void OnApplicationFocus(bool focus) override;
  void OnDestroy() override;

  /// Cross-fades targetGraphic (if set) to `color` over `duration` seconds of real time.
  void CrossFade(const engine::Color& color, float duration);
  /// Plays one event's scale animation.
  void PlayScale(const ButtonScaleParameter& parameter);
  /// Moves every direct child's local position by `offset`.
  void MoveContent(const engine::Vector3& offset);
  void MoveContentBack();

 private:
  engine::Tween crossFade_;
};

}  // namespace Orvane::Entities
