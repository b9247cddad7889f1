#pragma once
// engine::SpriteRenderer — a sprite drawn in the 3-D world on the object's XY plane, about the
// sprite's pivot at the object's origin, in world units (the sprite's pixels over its pixels per
// unit), tinted and optionally mirrored. uirender's WorldGraphicsRenderer draws it.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class FieldVisitor;
class Material;
class UIMesh;
struct Sprite;

enum class SpriteDrawMode : std::uint8_t { Simple, Sliced };

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;

  /// Not owned; nullptr draws nothing.
  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite);
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  bool flipX() const { return flipX_; }
  void SetFlipX(bool value);
  bool flipY() const { return flipY_; }
  void SetFlipY(bool value);
  /// Simple: the sprite's own size; Sliced: `size`, keeping the sprite's borders unscaled.
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode);
  /// The drawn size in world units for the Sliced mode.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  /// Draw order among sprites (higher on top).
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  /// nullptr: the renderer's default sprite material. Not owned.
  const Material* material() const { return material_; }
  void SetMaterial(const Material* material);

  /// The drawn size in world units: the sprite's for Simple, `size` for Sliced; zero without a
  /// sprite.
  Vector2 drawSize() const;
  /// The drawn rectangle in local space (the pivot at the origin); flipping mirrors it about the
  /// origin.
  Rect localBounds() const;
  /// Replaces `mesh` with the sprite's triangles in local space, mirrored about the origin on
  /// the flipped axes. Empty without a sprite.
  void PopulateMesh(UIMesh& mesh) const;

  std::uint32_t version() const { return version_; }

  /// The template fields (UIComponents.cpp): sprite, color, flips, draw mode and size,
  /// sorting order, material.
  static void VisitFields(FieldVisitor& visitor, SpriteRenderer& renderer);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  const Sprite* sprite_ = nullptr;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vector2 size_{1.0f, 1.0f};
  int sortingOrder_ = 0;
  const Material* material_ = nullptr;
  std::uint32_t version_ = 1;
};

}  // namespace engine
