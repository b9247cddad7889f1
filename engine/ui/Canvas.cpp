/*
 * Keeps the RectTransform of a root canvas in step with the screen and answers questions about
 * scale, safe area and sorting. Refresh, run by OnEnable and again by outside callers, reads the
 * screen from Input, stores the pixel rectangle, safe area and scale factor, then drives the
 * transform. Nested canvases store nothing useful of their own there: their getters climb to the
 * root and read its values, which are as fresh as its last Refresh. CollectRootCanvases filters
 * and sorts the shared list that OnEnable and OnDisable maintain.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/ui/HierarchyOrder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The enabled canvases of every world. Canvases join on OnEnable and leave on OnDisable (which
// also runs before they are destroyed), so the list never holds a dead canvas; walking it is
// cheaper than searching every scene tree for canvases each frame.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

std::string Describe(const Canvas& canvas) { return "Canvas on \"" + canvas.gameObject().name() + "\""; }

}  // namespace

void Canvas::Awake() {
  // Checked once here because rectTransform() later uses an unchecked static_cast.
  if (dynamic_cast<RectTransform*>(&transform()) == nullptr) {
    throw std::logic_error(Describe(*this) + " needs a RectTransform: create the object with CreateUIObject");
  }
}

void Canvas::OnEnable() {
  EnabledCanvases().push_back(this);
  // Lay the tree out for the current screen at once, so that code running before the next
  // frame already sees real rectangles.
  Refresh(world().input());
}

void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

void Canvas::SetReferenceResolution(Vector2 resolution) {
  // Written as a negated comparison so that NaN is refused too. A zero side would become a divisor
  // in ComputeScaleFactor.
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
    throw std::invalid_argument(Describe(*this) + ": the reference resolution " + std::to_string(resolution.x) +
                                " x " + std::to_string(resolution.y) + " must be positive");
  }
  referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = Mathf::Clamp01(match); }

void Canvas::SetConstantScaleFactor(float factor) {
  if (!(factor > 0.0f)) {
    throw std::invalid_argument(Describe(*this) + ": the scale factor " + std::to_string(factor) + " must be positive");
  }
  constantScaleFactor_ = factor;
}

void Canvas::SetReferencePixelsPerUnit(float ppu) {
  if (!(ppu > 0.0f)) {
    throw std::invalid_argument(Describe(*this) + ": the reference pixels per unit " + std::to_string(ppu) +
                                " must be positive");
  }
  referencePixelsPerUnit_ = ppu;
}

float Canvas::ComputeScaleFactor(CanvasScaleMode mode, Vector2 screenPixels, Vector2 referenceResolution,
                                 float matchWidthOrHeight, float constantScaleFactor) {
  if (mode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
  // A screen without area would send log2 to minus infinity, so it gets the neutral factor 1.
  if (!(screenPixels.x > 0.0f) || !(screenPixels.y > 0.0f)) return 1.0f;
  // Blending the logarithms treats halving and doubling alike.
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  // With a reference of 800 x 600, a 1600 x 600 screen has logarithms 1 and 0. A match of 0 gives
  // 2, a match of 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

RectTransform& Canvas::rectTransform() const { return static_cast<RectTransform&>(transform()); }

const Canvas* Canvas::ParentCanvas() const {
  for (const RectTransform* t = rectTransform().parentRect(); t != nullptr; t = t->parentRect()) {
    // A disabled canvas is passed over, so its children belong to the next enabled one above.
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
  }
  return nullptr;
}

// Any RectTransform parent makes a canvas nested, even one without a canvas above it; Refresh then
// leaves that canvas alone.
bool Canvas::isRootCanvas() const { return rectTransform().parentRect() == nullptr; }

const Canvas& Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (!c->isRootCanvas()) {
    const Canvas* parent = c->ParentCanvas();
    if (parent == nullptr) break;  // under a RectTransform tree that has no canvas
    c = parent;
  }
  return *c;
}

int Canvas::effectiveSortingOrder() const {
  // The climb ends at the first canvas that is a root or overrides: a plain canvas inside an
  // overriding one with order 5 also reports 5, whatever the root's order is.
  if (isRootCanvas() || overrideSorting_) return sortingOrder_;
  const Canvas* parent = ParentCanvas();
  return parent != nullptr ? parent->effectiveSortingOrder() : sortingOrder_;
}

float Canvas::scaleFactor() const { return rootCanvas().scaleFactor_; }

Rect Canvas::canvasRect() const {
  const Canvas& root = rootCanvas();
  // Refresh replaces a factor that is not positive with 1, so it leaves no zero divisor here. A
  // 1920 x 1080 screen at factor 2 gives 960 x 540 units.
  return {0.0f, 0.0f, root.pixelRect_.width / root.scaleFactor_, root.pixelRect_.height / root.scaleFactor_};
}

Rect Canvas::safeArea() const {
  const Canvas& root = rootCanvas();
  const float s = root.scaleFactor_;
  const Rect& a = root.safeAreaPixels_;
  return {a.x / s, a.y / s, a.width / s, a.height / s};
}

void Canvas::FitToSafeArea(RectTransform& panel) const {
  const Canvas& root = rootCanvas();
  const Rect& screen = root.pixelRect_;
  const Rect& a = root.safeAreaPixels_;
  // Before a Refresh has seen a real screen there is nothing to divide by; the panel keeps its
  // anchors.
  if (screen.width <= 0.0f || screen.height <= 0.0f) return;
  // Anchors are fractions of the parent, so pixels divide by pixels and the scale factor drops
  // out. On a screen 1000 pixels wide, a safe area from 50 to 950 gives 0.05 and 0.95.
  panel.SetAnchors({a.xMin() / screen.width, a.yMin() / screen.height},
                   {a.xMax() / screen.width, a.yMax() / screen.height});
  panel.SetSizeDelta(Vector2::Zero());
  panel.SetAnchoredPosition(Vector2::Zero());
}

void Canvas::Refresh(const Input& input) {
  if (!isRootCanvas()) return;
  const Vector2 screen{static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
  pixelRect_ = {0.0f, 0.0f, screen.x, screen.y};
  safeAreaPixels_ = input.safeArea();
  scaleFactor_ = ComputeScaleFactor(scaleMode_, screen, referenceResolution_, matchWidthOrHeight_, constantScaleFactor_);
  // Also catches NaN, and keeps the division below and the getters' divisions away from zero.
  if (!(scaleFactor_ > 0.0f)) scaleFactor_ = 1.0f;

  // Write only what changed: a size change re-lays the whole tree.
  RectTransform& rt = rectTransform();
  const Vector2 half{0.5f, 0.5f};
  if (rt.pivot() != half) rt.SetPivot(half);
  if (rt.anchorMin() != half || rt.anchorMax() != half) rt.SetAnchors(half, half);
  // Both anchors sit on one point, so the size delta is the whole size. Multiplied by the local
  // scale below it gives back the screen in pixels.
  const Vector2 size = screen * (1.0f / scaleFactor_);
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
  const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (rt.anchoredPosition3D() != centre) rt.SetAnchoredPosition3D(centre);
  if (!(rt.localRotation() == Quaternion::Identity())) rt.SetLocalRotation(Quaternion::Identity());
  const Vector3 scale{scaleFactor_, scaleFactor_, scaleFactor_};
  if (rt.localScale() != scale) rt.SetLocalScale(scale);
}

void Canvas::CollectRootCanvases(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : EnabledCanvases()) {
    // The list is shared by all worlds, hence the world test.
    if (&c->world() == &world && c->isRootCanvas() && !c->isDestroying()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // Comparing the raw orders is enough, since a root's effective order is its own.
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return CompareHierarchyOrder(a->transform(), b->transform()) < 0;
  });
}

}  // namespace engine
