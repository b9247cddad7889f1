#pragma once
// engine::RectTransform — the transform of a UI object: a rectangle laid out inside its parent's
// rectangle by anchors, pivot, anchored position and size delta.
//
// Layout. The parent's rectangle (zero-sized when the parent is not a RectTransform) gives the
// anchor rectangle: anchorMin and anchorMax are fractions of it (0,0 bottom left, 1,1 top right).
// The size is the anchor rectangle's size plus sizeDelta. The pivot (a fraction of the own
// rectangle) is the point the object rotates and scales about; it sits at the anchor reference
// point (the anchors interpolated by the pivot) plus anchoredPosition. So with both anchors at
// one point, sizeDelta is the size and anchoredPosition the offset from that point; with
// stretched anchors, offsetMin and offsetMax are the margins to the anchor rectangle's corners.
//
// The local position of the plain Transform stays the stored truth (as for every transform):
// anchoredPosition reads and writes it relative to the anchor reference point, and Transform's own
// position setters keep working. Changing anchors, pivot or size re-lays the object and its
// RectTransform descendants at once; re-parenting re-lays it through Transform::OnParentChanged.
//
// Spaces. `rect()` is in local space, relative to the pivot. Canvas space is the local space of
// the top-most RectTransform (the root canvas), moved so that its rectangle starts at (0, 0): for
// a canvas, canvas units with the origin at the bottom left of the screen. World space under a
// root canvas is screen pixels (see Canvas).

#include <cstdint>
#include <string>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class FieldVisitor;
class GameObject;
class UIEventSystem;
class World;

class RectTransform final : public Transform {
 public:
  enum class Axis : std::uint8_t { Horizontal, Vertical };

  RectTransform() = default;
  ~RectTransform() override;

  // Layout inputs.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  /// The pivot as a fraction of the own rectangle; (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  /// The pivot's offset from the anchor reference point, in the parent's local units.
  Vector2 anchoredPosition() const;
  /// anchoredPosition with the local z.
  Vector3 anchoredPosition3D() const;
  /// The lower-left corner's offset from the lower-left anchor.
  Vector2 offsetMin() const;
  /// The upper-right corner's offset from the upper-right anchor.
  Vector2 offsetMax() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  /// Moves the pivot; the pivot point stays where it is and the rectangle moves around it.
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(const Vector3& v);
  /// Moves the lower-left corner, keeping the upper-right one.
  void SetOffsetMin(Vector2 v);
  /// Moves the upper-right corner, keeping the lower-left one.
  void SetOffsetMax(Vector2 v);
  /// Makes the rectangle `size` long on one axis without touching the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Results.
  /// The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vector2 size() const { return rect().Size(); }
  /// The laid-out rectangle in the parent's local space, before this object's own rotation and
  /// scale.
  Rect rectInParent() const;
  /// The bounds of the four corners in canvas space (every rotation and scale below the canvas
  /// root applied).
  Rect canvasRect() const;
  /// Corners in local space: bottom left, top left, top right, bottom right.
  void GetLocalCorners(Vector3 (&corners)[4]) const;
  /// Corners in world space (screen pixels under a root canvas), same order.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  /// Corners in canvas space, same order.
  void GetCanvasCorners(Vector2 (&corners)[4]) const;
  /// From this object's local space to canvas space.
  Matrix4x4 localToCanvasMatrix() const;
  /// The top-most RectTransform among this object and its ancestors (unbroken by plain
  /// transforms): the canvas root.
  const RectTransform& canvasRoot() const;
  /// The parent when it is a RectTransform, else nullptr.
  RectTransform* parentRect() const;

  /// Where a world point seen along +Z (a screen pixel under a root canvas) meets this object's
  /// plane, in its local space; false when the plane is seen edge-on.
  bool WorldPointToLocal(Vector2 worldPoint, Vector2& local) const;
  /// Whether a world point (screen pixel) lies inside the rectangle.
  bool ContainsWorldPoint(Vector2 worldPoint) const;

  /// Re-lays this object and its RectTransform descendants against their parents' current
  /// rectangles (the setters do this themselves; this is for changes they cannot see).
  void ForceUpdateLayout();

  // For the layout pass over a canvas tree, which carries each parent's rectangle down:
  /// Lays this object (not its children) out in a parent of rectangle `parentRect`.
  void ApplyLayoutIn(const Rect& parentRect);
  /// The rectangle this object has in a parent of rectangle `parentRect`.
  Rect RectIn(const Rect& parentRect) const;

  /// The layout inputs as templates read and write them (a transform type, see
  /// engine/resources/ComponentRegistry.h): anchoredPosition stands for the local x and y.
  struct Fields {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    static void VisitFields(FieldVisitor& visitor, Fields& fields);
  };
  static Fields ReadFields(const RectTransform& rect);
  /// Sets every input, then re-lays the object and its descendants once.
  static void ApplyFields(RectTransform& rect, const Fields& fields);

 protected:
  void OnParentChanged(bool worldPositionStays) override;

 private:
  friend class UIEventSystem;

  Rect ParentRectOrZero() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  void Relayout();  // self and descendants

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // The anchor reference point the local position was last laid out against.
  Vector2 anchorReference_;

  // Set while a UI event system keeps a reference to this object (hovered, pressed, selected,
  // dragged), so that it learns of the object's destruction.
  UIEventSystem* eventSystem_ = nullptr;
  std::int32_t eventReferences_ = 0;
};

/// Creates an active UI object (one with a RectTransform) as the last child of `parent`, laid
/// out in the parent's rectangle.
RectTransform& CreateUIObject(World& world, std::string name, Transform* parent = nullptr);

}  // namespace engine
