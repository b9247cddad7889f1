/*
 * Turns the safe area, given in pixels, into anchor fractions of the parent rectangle. The area
 * and screen size last applied are remembered, and the per-frame check anchors again only when one
 * of them differs.
 */
#include "engine/ui/SafeArea.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Apply() {
  const Input& input = world().input();
  const int width = input.screenWidth(), height = input.screenHeight();
  // Recorded before the size check, so a screen without pixels is not tried again until its size
  // or safe area changes.
  appliedSafeArea_ = input.safeArea();
  appliedWidth_ = width;
  appliedHeight_ = height;
  if (width <= 0 || height <= 0) return;
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  if (rect == nullptr) {
    throw std::logic_error("SafeArea on \"" + gameObject().name() + "\": the object has no RectTransform");
  }
  const Rect& a = appliedSafeArea_;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // On a screen 2000 pixels high, a safe area from y 100 to 1900 gives vertical anchors 0.05 and
  // 0.95.
  rect->SetAnchors({a.xMin() / w, a.yMin() / h}, {a.xMax() / w, a.yMax() / h});
  rect->SetSizeDelta(Vector2::Zero());
  rect->SetAnchoredPosition(Vector2::Zero());
}

void SafeArea::LateUpdate() {
  const Input& input = world().input();
  if (input.screenWidth() != appliedWidth_ || input.screenHeight() != appliedHeight_ ||
      !(input.safeArea() == appliedSafeArea_)) {
    Apply();
  }
}

}  // namespace engine
