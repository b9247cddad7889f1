/*
 * Turns a sprite, or a plain colour, into triangles for the object's rectangle. The setters store
 * the settings and call MarkChanged, and PopulateMesh later reads them to choose the matching
 * ImageGeometry function. Sprite pixels become local units through PixelsPerUnitScale, which both
 * the native size and the sliced borders depend on.
 */
#include "engine/ui/Image.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {

int OriginCount(FillMethod method) { return method == FillMethod::Radial360 ? 4 : 2; }

}  // namespace

void Image::SetSprite(const Sprite* sprite) {
  if (sprite_ == sprite) return;
  sprite_ = sprite;
  MarkChanged();
}

void Image::SetOverrideSprite(const Sprite* sprite) {
  if (overrideSprite_ == sprite) return;
  overrideSprite_ = sprite;
  MarkChanged();
}

void Image::SetType(ImageType type) {
  // Raises the version even when the value is the same, unlike the sprite and fill amount setters.
  type_ = type;
  MarkChanged();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  // Origin 3 of Radial360 falls back to 0 when the method becomes Horizontal, while origin 1
  // exists in both and stays.
  if (fillOrigin_ >= OriginCount(method)) fillOrigin_ = 0;
  MarkChanged();
}

void Image::SetFillOrigin(int origin) {
  // The range depends on the current method, so set the method before the origin.
  if (origin < 0 || origin >= OriginCount(fillMethod_)) {
    throw std::out_of_range("Image on \"" + gameObject().name() + "\": fill origin " + std::to_string(origin) +
                            " does not exist for its fill method (0.." + std::to_string(OriginCount(fillMethod_) - 1) +
                            ")");
  }
  fillOrigin_ = origin;
  MarkChanged();
}

void Image::SetFillAmount(float amount) {
  amount = Mathf::Clamp01(amount);
  // Compared after clamping: asking for 1.5 on an image that is already full changes nothing.
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  MarkChanged();
}

void Image::SetFillClockwise(bool value) {
  fillClockwise_ = value;
  MarkChanged();
}

void Image::SetFillCenter(bool value) {
  fillCenter_ = value;
  MarkChanged();
}

void Image::SetPreserveAspect(bool value) {
  preserveAspect_ = value;
  MarkChanged();
}

float Image::PixelsPerUnitScale() const {
  const Sprite* s = activeSprite();
  if (s == nullptr) return 1.0f;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true);
  const float reference = canvas != nullptr ? canvas->rootCanvas().referencePixelsPerUnit() : 100.0f;
  // A sprite with 200 pixels per unit against a reference of 100 gives 2, so 64 of its pixels
  // cover 32 local units.
  return s->pixelsPerUnit / reference;
}

Vector2 Image::nativeSize() const {
  const Sprite* s = activeSprite();
  if (s == nullptr) return Vector2::Zero();
  return s->pixelSize() * (1.0f / PixelsPerUnitScale());
}

void Image::SetNativeSize() {
  if (activeSprite() == nullptr) return;
  RectTransform& rt = rectTransform();
  // With the anchors on one point the size delta is the full size, not an addition to a stretched
  // span.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(nativeSize());
}

void Image::PopulateMesh(UIMesh& mesh, const Color& color) const {
  mesh.Clear();
  const Rect rect = rectTransform().rect();
  const Sprite* s = activeSprite();
  // Without a sprite the whole 0..1 range is used.
  const Rect uv = s != nullptr ? s->uvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
  switch (type_) {
    case ImageType::Simple: {
      const Rect r = preserveAspect_ && s != nullptr ? ImageGeometry::PreserveAspect(rect, s->pixelSize(), rectTransform().pivot()) : rect;
      ImageGeometry::AddSimple(mesh, r, uv, color);
      break;
    }
    case ImageType::Sliced: {
      if (s == nullptr || !s->hasBorder()) {
        ImageGeometry::AddSimple(mesh, rect, uv, color);
        break;
      }
      // Borders are in sprite pixels and the rectangle in local units: at a scale of 2, a 10 pixel
      // border covers 5 units.
      const float scale = 1.0f / PixelsPerUnitScale();
      ImageGeometry::AddSliced(mesh, rect, uv, s->innerUv(), s->border * scale, fillCenter_, color);
      break;
    }
    case ImageType::Filled: {
      const Rect r = preserveAspect_ && s != nullptr ? ImageGeometry::PreserveAspect(rect, s->pixelSize(), rectTransform().pivot()) : rect;
      ImageGeometry::AddFilled(mesh, r, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, color);
      break;
    }
  }
}

}  // namespace engine
