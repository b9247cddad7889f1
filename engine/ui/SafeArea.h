#pragma once
// engine::SafeArea — keeps a UI rectangle on the screen's safe area: below a notch and the status
// bar, above a home indicator, clear of rounded corners (Input::safeArea, which the host sets from
// the platform or --safe-area).
//
// The component anchors its own RectTransform to the safe area (offsets zero) when it is enabled
// and again whenever the screen or the safe area change; what is laid out inside it stays in the
// safe part of the screen. Its parent must cover the whole screen, as a screen presentation
// stretched over a screen-space canvas does. Template name: "SafeArea" (no fields).

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class FieldVisitor;

class SafeArea final : public Component {
 public:
  /// Anchors the rectangle to the safe area now (it also follows changes each frame).
  void Apply();

  static void VisitFields(FieldVisitor&, SafeArea&) {}

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override;

 private:
  Rect appliedSafeArea_;
  int appliedWidth_ = -1;
  int appliedHeight_ = -1;
};

}  // namespace engine
