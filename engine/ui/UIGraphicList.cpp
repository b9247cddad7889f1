/*
 * Flattens the UI trees of a world into one list of graphics sorted back to front, and finds the
 * top-most one at a point. Build refreshes the root canvases and sends Visit down each tree, which
 * passes the matrix, rectangle, group state and sorting order from parent to child and adds an
 * entry per graphic. Raycast only reads that list, so it answers for the UI as of the last Build,
 * and the entry it returns lasts until the next one.
 */
#include "engine/ui/UIGraphicList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool DrawsBefore(const UIGraphicEntry& a, const UIGraphicEntry& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.hierarchyIndex < b.hierarchyIndex;
}

// Takes the extremes of all four corners, since rotation can make any of them the outermost. A
// square from -1 to 1 turned by 45 degrees gets bounds of about -1.41 to 1.41.
Rect Bounds(const Matrix4x4& m, const Rect& r) {
  const Vector3 corners[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0.0f}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0.0f}),
                              m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0.0f}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0.0f})};
  float xMin = corners[0].x, yMin = corners[0].y, xMax = corners[0].x, yMax = corners[0].y;
  for (const Vector3& c : corners) {
    xMin = std::fmin(xMin, c.x);
    yMin = std::fmin(yMin, c.y);
    xMax = std::fmax(xMax, c.x);
    yMax = std::fmax(yMax, c.y);
  }
  return Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace

UIGraphicList::UIGraphicList() {
  canvases_.reserve(8);
  entries_.reserve(256);
}

void UIGraphicList::Build(World& world) {
  entries_.clear();
  // Runs on across all canvases of a build, which makes every index unique and settles ties
  // between equal sorting orders.
  nextIndex_ = 0;
  Canvas::CollectRootCanvases(world, canvases_);
  for (Canvas* canvas : canvases_) {
    canvas->Refresh(world.input());
    RectTransform& rt = canvas->rectTransform();
    // The identity matrix and empty rectangle are placeholders: for a root, Visit takes both from
    // the transform itself.
    Visit(rt, Matrix4x4::Identity(), Rect{}, CanvasGroupState{}, canvas->sortingOrder(), *canvas, true);
  }
  // Nested canvases that override the sorting order interleave with others; the key is total,
  // so an unstable sort is enough (and does not allocate).
  if (!std::is_sorted(entries_.begin(), entries_.end(), DrawsBefore)) {
    std::sort(entries_.begin(), entries_.end(), DrawsBefore);
  }
}

void UIGraphicList::Visit(RectTransform& rt, const Matrix4x4& parentToWorld, const Rect& parentRect,
                          CanvasGroupState groups, int sortingOrder, Canvas& root, bool isRoot) {
  GameObject& object = rt.gameObject();
  if (!object.activeSelf() || object.isDestroying()) return;
  Rect rect;
  Matrix4x4 toWorld;
  if (isRoot) {
    rect = rt.rect();
    toWorld = rt.localToWorldMatrix();
  } else {
    rt.ApplyLayoutIn(parentRect);  // catches changes the setters could not see
    rect = rt.RectIn(parentRect);
    toWorld = parentToWorld * Matrix4x4::TRS(rt.localPosition(), rt.localRotation(), rt.localScale());
  }

  const auto& components = object.components();
  // A pass of its own before the graphics are listed, so a group or canvas affects its object's
  // graphics whatever the component order. groups and sortingOrder are copies, so siblings are not
  // affected.
  for (const auto& c : components) {
    if (!c->enabled()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
      groups = group->Apply(groups);
    } else if (!isRoot) {
      if (const auto* nested = dynamic_cast<const Canvas*>(c.get()); nested != nullptr && nested->overrideSorting()) {
        // Replaces the inherited order rather than adding to it: a nested canvas with 5 under a
        // root with 10 draws below the root's other graphics.
        sortingOrder = nested->sortingOrder();
      }
    }
  }
  for (const auto& c : components) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (graphic == nullptr || !graphic->enabled() || graphic->isDestroying()) continue;
    UIGraphicEntry& e = entries_.emplace_back();
    e.graphic = graphic;
    e.rectTransform = &rt;
    e.canvas = &root;
    e.sortingOrder = sortingOrder;
    e.hierarchyIndex = nextIndex_++;
    e.groups = groups;
    e.localToWorld = toWorld;
    e.worldBounds = Bounds(toWorld, rect);
  }
  for (Transform* child : rt.children()) {
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) {
      Visit(*childRect, toWorld, rect, groups, sortingOrder, root, false);
    }
  }
}

const UIGraphicEntry* UIGraphicList::Raycast(Vector2 p) const {
  // Goes from front to back, so the first hit is the top-most.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    const UIGraphicEntry& e = *it;
    if (!e.groups.blocksRaycasts || !e.graphic->raycastTarget()) continue;
    const Rect& b = e.worldBounds;
    // A cheap rejection that spares most misses the matrix inverse below.
    if (p.x < b.xMin() || p.x > b.xMax() || p.y < b.yMin() || p.y > b.yMax()) continue;
    // Exact test in the graphic's plane: rotated and scaled rectangles included.
    const Matrix4x4 toLocal = e.localToWorld.Inverse();
    const Vector3 origin = toLocal.MultiplyPoint3x4({p.x, p.y, 0.0f});
    const Vector3 direction = toLocal.MultiplyVector(Vector3::Forward());
    // The plane is seen edge-on, and the division below would blow up.
    if (std::fabs(direction.z) < 1e-6f) continue;
    // Finds where the ray meets local z = 0. Origin (3, 2, -4) and direction (0.5, 0, 2) give t =
    // 2 and the local point (4, 2).
    const float t = -origin.z / direction.z;
    if (e.graphic->HitsLocalPoint({origin.x + direction.x * t, origin.y + direction.y * t})) return &e;
  }
  return nullptr;
}

}  // namespace engine
