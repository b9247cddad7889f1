#pragma once
// engine::Sprite — a named rectangle of a texture, as content describes it: which texture, where
// in it, the pivot, the borders that stay unscaled when the sprite is drawn sliced, and how many
// texture pixels make one world unit.
//
// Sprites are assets: images and sprite renderers point at them and never own them, so a sprite
// must outlive everything that shows it (the resource store keeps them for the process).

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Sprite {
  std::string name;          ///< how content and code refer to it
  std::string texture;       ///< the texture's name in the resource store
  Vector2 textureSize;       ///< the texture's size in pixels
  Rect rect;                 ///< the sprite's pixels in the texture, origin bottom left
  Vector2 pivot{0.5f, 0.5f}; ///< a fraction of `rect`
  Vector4 border;            ///< unscaled margins in pixels: x left, y bottom, z right, w top
  float pixelsPerUnit = 100.0f;

  /// `rect` as texture coordinates (0..1, origin bottom left).
  Rect uvRect() const;
  /// Texture coordinates of the inner rectangle the borders leave: x, y the lower-left corner,
  /// z, w the upper-right one.
  Vector4 innerUv() const;
  /// The sprite's size in pixels.
  Vector2 pixelSize() const { return rect.Size(); }
  /// The sprite's size in world units (pixels divided by pixelsPerUnit).
  Vector2 worldSize() const { return rect.Size() * (1.0f / pixelsPerUnit); }
  bool hasBorder() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }

  /// std::invalid_argument naming the sprite when it cannot be drawn: no texture, a texture size
  /// or pixelsPerUnit that is not positive, a rect outside the texture or empty, borders that
  /// are negative or overlap.
  void Validate() const;
};

}  // namespace engine
