#pragma once
// engine::Graphic — the base of everything a canvas draws (Image, RawImage, Text): a colour, an
// optional material, and whether it takes pointer events.
//
// A graphic lives on an object with a RectTransform under a canvas; it is drawn and hit in the
// rectangle of that transform.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class FieldVisitor;
class Material;
class RectTransform;
class UIMesh;

class Graphic : public Component {
 public:
  Graphic() = default;

  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  /// Whether the pointer can hit this graphic (true by default).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  /// The material to draw with; nullptr for the renderer's default UI material. Not owned.
  const Material* material() const { return material_; }
  void SetMaterial(const Material* material);

  /// The object's RectTransform; std::logic_error when the object has a plain Transform.
  RectTransform& rectTransform() const;
  /// Grows with every change of the graphic's own state (the rectangle's size is the renderer's
  /// to compare).
  std::uint32_t version() const { return version_; }

  /// Whether a point in local space (relative to the pivot) hits the graphic: inside its
  /// rectangle. Subclasses may narrow it.
  virtual bool HitsLocalPoint(Vector2 local) const;
  /// Replaces `mesh` with this graphic's triangles in local space, coloured by `color` (the
  /// graphic's colour with the canvas groups' alpha applied by the caller).
  virtual void PopulateMesh(UIMesh& mesh, const Color& color) const = 0;

  /// The template fields (UIComponents.cpp): color, raycastTarget, material.
  static void VisitFields(FieldVisitor& visitor, Graphic& graphic);

 protected:
  void Awake() override;
  bool ReceivesFrameCalls() const override { return false; }
  /// Records a change the renderer must follow.
  void MarkChanged() { ++version_; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  const Material* material_ = nullptr;
  std::uint32_t version_ = 1;
};

}  // namespace engine
