/*
 * Builds a sprite's mesh in local space around its pivot, as one quad or as a sliced rectangle,
 * and then mirrors the vertices for the flipped axes. The component is registered with
 * WorldGraphics only while enabled. Setters raise a version number, by which a reader can tell
 * that something changed.
 */
#include "engine/ui/SpriteRenderer.h"

#include <utility>

#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/WorldGraphics.h"

namespace engine {

void SpriteRenderer::OnEnable() { WorldGraphics::Add(this); }
void SpriteRenderer::OnDisable() { WorldGraphics::Remove(this); }

void SpriteRenderer::SetSprite(const Sprite* sprite) {
  // Setting the same pointer again still raises the version, unlike an equal colour in SetColor.
  sprite_ = sprite;
  ++version_;
}

void SpriteRenderer::SetColor(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  ++version_;
}

void SpriteRenderer::SetFlipX(bool value) {
  flipX_ = value;
  ++version_;
}

void SpriteRenderer::SetFlipY(bool value) {
  flipY_ = value;
  ++version_;
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
  drawMode_ = mode;
  ++version_;
}

void SpriteRenderer::SetSize(Vector2 size) {
  size_ = size;
  ++version_;
}

void SpriteRenderer::SetSortingOrder(int order) {
  sortingOrder_ = order;
  ++version_;
}

void SpriteRenderer::SetMaterial(const Material* material) {
  material_ = material;
  ++version_;
}

Vector2 SpriteRenderer::drawSize() const {
  if (sprite_ == nullptr) return Vector2::Zero();
  return drawMode_ == SpriteDrawMode::Sliced ? size_ : sprite_->worldSize();
}

Rect SpriteRenderer::localBounds() const {
  if (sprite_ == nullptr) return {};
  const Vector2 s = drawSize();
  float x = -sprite_->pivot.x * s.x;
  float y = -sprite_->pivot.y * s.y;
  // Mirroring turns the old right edge into the new left one. With pivot 0.25 and width 4 the
  // rectangle runs from -1 to 3, and flipped it starts at -3.
  if (flipX_) x = -(x + s.x);
  if (flipY_) y = -(y + s.y);
  return {x, y, s.x, s.y};
}

void SpriteRenderer::PopulateMesh(UIMesh& mesh) const {
  mesh.Clear();
  if (sprite_ == nullptr) return;
  const Vector2 s = drawSize();
  // These bounds are deliberately unflipped, unlike localBounds(): the loop below mirrors the
  // vertices, and starting from a flipped rectangle would mirror its position twice.
  const Rect bounds{-sprite_->pivot.x * s.x, -sprite_->pivot.y * s.y, s.x, s.y};
  if (drawMode_ == SpriteDrawMode::Sliced && sprite_->hasBorder()) {
    // Border pixels become world units here: 20 pixels at 100 per unit stay 0.2 wide whatever the
    // drawn size.
    ImageGeometry::AddSliced(mesh, bounds, sprite_->uvRect(), sprite_->innerUv(),
                             sprite_->border * (1.0f / sprite_->pixelsPerUnit), true, color_);
  } else {
    mesh.AddQuad(bounds, sprite_->uvRect(), color_);
  }
  if (!flipX_ && !flipY_) return;
  // Mirror the built sprite about the origin, borders included, and keep the winding
  // counter-clockwise (one mirror reverses it, two restore it).
  for (UIVertex& v : mesh.vertices) {
    if (flipX_) v.position.x = -v.position.x;
    if (flipY_) v.position.y = -v.position.y;
  }
  if (flipX_ != flipY_) {
    // Swapping the last two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

}  // namespace engine
