/*
 * Computes rectangles on demand from the anchors, pivot and size delta. Setters of these inputs
 * end in Relayout, which shifts this object through ApplyLayoutIn and then carries each rectangle
 * down to the children; the anchored-position setters just move the local position. Reads go the
 * other way, with rect() climbing through the parents, and the corner, canvas and hit-test methods
 * build on it. The anchored position is the difference between the local position and
 * anchorReference_, so changing one of them alone changes the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {
namespace {

// The lower-left corner is minus the pivot's share of the size, which puts the pivot at (0, 0). A
// 200 x 100 parent with anchors (0, 0) to (1, 1), sizeDelta (-20, -10) and a centred pivot gives
// size 180 x 90 at (-90, -45).
Rect RectInParent(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 pivot) {
  const Vector2 size = Vector2::Scale(parentRect.Size(), anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

RectTransform::~RectTransform() {
  if (eventSystem_ != nullptr) eventSystem_->ObjectDestroyed(*this);
}

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::ParentRectOrZero() const {
  const RectTransform* p = parentRect();
  return p != nullptr ? p->rect() : Rect{};
}

// On one axis, a parent from -100 to 100 with anchors 0 and 0.5 and pivot 0.5 gives fraction 0.25,
// so the reference is -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& p = localPosition();
  return Vector2{p.x, p.y} - anchorReference_;
}

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  const Vector3& p = localPosition();
  SetLocalPosition({anchorReference_.x + v.x, anchorReference_.y + v.y, p.z});
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  SetLocalPosition({anchorReference_.x + v.x, anchorReference_.y + v.y, v.z});
}

// The size loses the offset and the pivot moves by the offset times (1 - pivot), which cancel out
// at the upper-right corner. With pivot 0.5 and sizeDelta 100, raising the left offset by 10 gives
// sizeDelta 90 and moves the pivot by 5.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, Vector2::One() - pivot_));
  Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, pivot_));
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 parentSize = ParentRectOrZero().Size();
  if (axis == Axis::Horizontal) {
    // Solves the size formula of RectInParent for sizeDelta: size 50 in a 200 wide parent with an
    // anchor span of 0.5 needs -50.
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  Relayout();
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  return RectInParent(parentRect, anchorMin_, anchorMax_, sizeDelta_, pivot_);
}

// Nothing is cached: each call recomputes the parents' rectangles up to the top-most
// RectTransform, whose size is its sizeDelta alone.
Rect RectTransform::rect() const {
  return RectInParent(ParentRectOrZero(), anchorMin_, anchorMax_, sizeDelta_, pivot_);
}

Rect RectTransform::rectInParent() const {
  const Rect r = rect();
  const Vector3& p = localPosition();
  return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  GetLocalCorners(corners);
  const Matrix4x4 m = localToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

const RectTransform& RectTransform::canvasRoot() const {
  const RectTransform* t = this;
  while (const RectTransform* p = t->parentRect()) t = p;
  return *t;
}

Matrix4x4 RectTransform::localToCanvasMatrix() const {
  Matrix4x4 m = Matrix4x4::Identity();
  const RectTransform* t = this;
  while (const RectTransform* p = t->parentRect()) {
    // Each parent's matrix goes on the left, so the innermost transform applies first. The root's
    // own position, rotation and scale stay out, because the loop ends there.
    m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    t = p;
  }
  const Rect rootRect = t->rect();
  return Matrix4x4::Translate({-rootRect.x, -rootRect.y, 0.0f}) * m;
}

void RectTransform::GetCanvasCorners(Vector2 (&corners)[4]) const {
  Vector3 local[4];
  GetLocalCorners(local);
  const Matrix4x4 m = localToCanvasMatrix();
  for (int i = 0; i < 4; ++i) {
    const Vector3 c = m.MultiplyPoint3x4(local[i]);
    corners[i] = {c.x, c.y};
  }
}

Rect RectTransform::canvasRect() const {
  Vector2 c[4];
  GetCanvasCorners(c);
  float xMin = c[0].x, yMin = c[0].y, xMax = c[0].x, yMax = c[0].y;
  for (const Vector2& p : c) {
    xMin = std::fmin(xMin, p.x);
    yMin = std::fmin(yMin, p.y);
    xMax = std::fmax(xMax, p.x);
    yMax = std::fmax(yMax, p.y);
  }
  return Rect::MinMax(xMin, yMin, xMax, yMax);
}

bool RectTransform::WorldPointToLocal(Vector2 worldPoint, Vector2& local) const {
  const Matrix4x4 inverse = worldToLocalMatrix();
  const Vector3 origin = inverse.MultiplyPoint3x4({worldPoint.x, worldPoint.y, 0.0f});
  const Vector3 direction = inverse.MultiplyVector(Vector3::Forward());
  if (std::fabs(direction.z) < 1e-6f) return false;
  // Solves origin.z + t * direction.z = 0 for the local plane z = 0; t may be negative, so planes
  // on either side of world z = 0 are found.
  const float t = -origin.z / direction.z;
  local = {origin.x + direction.x * t, origin.y + direction.y * t};
  return true;
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
  Vector2 local;
  return WorldPointToLocal(worldPoint, local) && rect().Contains(local);
}

void RectTransform::ApplyLayoutIn(const Rect& parentRect) {
  const Vector2 reference = AnchorReference(parentRect);
  if (reference == anchorReference_) return;
  // Keep the anchored position: move the local position with the reference point.
  const Vector3& p = localPosition();
  SetLocalPosition({p.x + reference.x - anchorReference_.x, p.y + reference.y - anchorReference_.y, p.z});
  // Updated last, because the shift above needs the old reference.
  anchorReference_ = reference;
}

void RectTransform::Relayout() {
  ApplyLayoutIn(ParentRectOrZero());
  // Children depend on this rectangle; walk them with an explicit rectangle each so that the
  // pass stays linear in the subtree.
  struct Walk {
    static void Children(const RectTransform& parent, const Rect& parentRect) {
      for (Transform* child : parent.children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        // A plain Transform ends the walk: RectTransforms directly below it lay out against a zero
        // rectangle, not this one.
        if (rt == nullptr) continue;
        rt->ApplyLayoutIn(parentRect);
        Children(*rt, RectInParent(parentRect, rt->anchorMin_, rt->anchorMax_, rt->sizeDelta_, rt->pivot_));
      }
    }
  };
  Walk::Children(*this, rect());
}

void RectTransform::ForceUpdateLayout() { Relayout(); }

// When the world pose stays, rebasing the reference first leaves Relayout nothing to shift on this
// object, only its descendants. Otherwise the old reference remains and Relayout moves the local
// position, keeping the anchored position under the new parent.
void RectTransform::OnParentChanged(bool worldPositionStays) {
  if (worldPositionStays) {
    // The local position already keeps the world pose; the anchored position follows from it.
    anchorReference_ = AnchorReference(ParentRectOrZero());
  }
  Relayout();
}

RectTransform& CreateUIObject(World& world, std::string name, Transform* parent) {
  GameObject& object = world.CreateObject(std::move(name), parent, std::make_unique<RectTransform>());
  auto& rt = static_cast<RectTransform&>(object.transform());
  rt.ForceUpdateLayout();
  return rt;
}

}  // namespace engine
