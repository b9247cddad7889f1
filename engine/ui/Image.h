#pragma once
// engine::Image — a sprite (or plain colour) drawn in the object's rectangle: stretched as it is,
// sliced by the sprite's borders, or partly filled (a progress bar or a radial timer).

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"

namespace engine {

class FieldVisitor;
struct Sprite;

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };

class Image : public Graphic {
 public:
  Image() = default;

  /// The sprite to show; nullptr draws the colour alone. Not owned.
  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite);
  /// A sprite shown instead of `sprite` while set (buttons swap their look with it).
  const Sprite* overrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(const Sprite* sprite);
  /// The override sprite if set, else the sprite.
  const Sprite* activeSprite() const { return overrideSprite_ != nullptr ? overrideSprite_ : sprite_; }

  ImageType type() const { return type_; }
  void SetType(ImageType type);
  FillMethod fillMethod() const { return fillMethod_; }
  /// Also resets the origin to the method's first one when it does not exist for the new method.
  void SetFillMethod(FillMethod method);
  /// An OriginHorizontal, OriginVertical or Origin360 value for the current method;
  /// std::out_of_range otherwise.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  /// 0..1 (clamped): how much of a Filled image shows.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  /// Radial fills only: sweep clockwise (the default).
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value);
  /// Sliced images only: draw the centre part (the default).
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value);
  /// Simple and Filled images: keep the sprite's aspect inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

  /// The active sprite's size in canvas units (its pixels at the canvas's reference pixels per
  /// unit); zero without a sprite.
  Vector2 nativeSize() const;
  /// Makes the rectangle the native size (both anchors at the lower anchor); nothing without a
  /// sprite.
  void SetNativeSize();

  void PopulateMesh(UIMesh& mesh, const Color& color) const override;

  /// The template fields (UIComponents.cpp): the Graphic's, then sprite, type and the fill
  /// settings. AfterLoad checks the fill origin and clamps the fill amount as the setters do.
  static void VisitFields(FieldVisitor& visitor, Image& image);
  static void AfterLoad(Image& image);

 private:
  float PixelsPerUnitScale() const;  // sprite pixels per local unit

  const Sprite* sprite_ = nullptr;
  const Sprite* overrideSprite_ = nullptr;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
