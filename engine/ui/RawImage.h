#pragma once
// engine::RawImage — a whole texture (or a render texture) drawn in the object's rectangle
// through a movable texture rectangle, for scrolling backgrounds and camera views.

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class FieldVisitor;
class Texture;

class RawImage : public Graphic {
 public:
  RawImage() = default;

  /// The texture to show; nullptr draws the colour alone. Not owned.
  const Texture* texture() const { return texture_; }
  void SetTexture(const Texture* texture);
  /// The part of the texture shown, in texture coordinates; (0, 0, 1, 1) is all of it, and
  /// values beyond repeat or clamp as the texture wraps.
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& uv);

  void PopulateMesh(UIMesh& mesh, const Color& color) const override;

  /// The template fields (UIComponents.cpp): the Graphic's, then texture and uvRect.
  static void VisitFields(FieldVisitor& visitor, RawImage& image);

 private:
  const Texture* texture_ = nullptr;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
