#pragma once
// engine::Canvas — the root of a tree of UI objects and how it maps onto the screen.
//
// A root canvas (a Canvas whose RectTransform has no RectTransform parent) covers the whole
// screen. It drives its own RectTransform each time it is refreshed: its rectangle is the screen
// measured in canvas units (pixels divided by the scale factor), its local position the screen's
// centre in pixels and its local scale the scale factor, so that world space under it is screen
// pixels with the origin at the bottom left (as Input reports the pointer). Keep a root canvas at
// the scene root or under identity transforms.
//
// The scale factor follows the scale mode: a constant factor, or the screen compared to a
// reference resolution, blended between matching its width (0) and its height (1)
// logarithmically, so that a screen twice as wide and half as high as the reference gives 1 at a
// match of 0.5.
//
// In ScreenSpaceCamera mode the renderer draws the same plane through `worldCamera`,
// `planeDistance` in front of it; pointer routing is the same in both modes.
//
// A Canvas below another canvas is nested: it takes part in its parent's layout and, with
// `overrideSorting`, draws and takes pointer events with its own sorting order.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class Camera;
class FieldVisitor;
class Input;
class RectTransform;
class World;

enum class CanvasRenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  Canvas() = default;

  CanvasRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
  /// The camera that draws the canvas in ScreenSpaceCamera mode. Not owned.
  Camera* worldCamera() const { return worldCamera_; }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  /// World units in front of the camera in ScreenSpaceCamera mode.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  /// Higher orders draw above lower ones and take the pointer first.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Nested canvases only: use the own sorting order instead of the parent canvas's.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  /// The order this canvas draws with: its own for a root or an overriding nested canvas, else
  /// the enclosing canvas's.
  int effectiveSortingOrder() const;

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  /// The design resolution in pixels for ScaleWithScreenSize; std::invalid_argument unless both
  /// sides are positive.
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution);
  /// 0 matches the reference width, 1 the height; clamped to [0, 1].
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match);
  /// The factor for ConstantPixelSize; std::invalid_argument unless positive.
  float constantScaleFactor() const { return constantScaleFactor_; }
  void SetConstantScaleFactor(float factor);
  /// Sprite pixels per canvas unit at a sprite's own pixels-per-unit (100 by default);
  /// std::invalid_argument unless positive.
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu);

  /// The scale factor for a screen of this size under these settings.
  static float ComputeScaleFactor(CanvasScaleMode mode, Vector2 screenPixels, Vector2 referenceResolution,
                                  float matchWidthOrHeight, float constantScaleFactor);

  bool isRootCanvas() const;
  /// The root canvas of this canvas's tree (itself for a root).
  const Canvas& rootCanvas() const;
  RectTransform& rectTransform() const;

  /// Screen pixels per canvas unit, as of the last Refresh of the root canvas.
  float scaleFactor() const;
  /// The screen in pixels (origin bottom left), as of the last Refresh.
  Rect pixelRect() const { return rootCanvas().pixelRect_; }
  /// The canvas in canvas units: (0, 0) to the screen size divided by the scale factor.
  Rect canvasRect() const;
  /// The screen's safe area in canvas space.
  Rect safeArea() const;
  Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels * (1.0f / scaleFactor()); }
  Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * scaleFactor(); }
  /// Anchors `panel` to the safe area (offsets zero), so that its content avoids notches; the
  /// panel should be a direct child of the root canvas.
  void FitToSafeArea(RectTransform& panel) const;

  /// Root canvas: takes the screen size and safe area from `input`, recomputes the scale factor
  /// and drives its RectTransform (which re-lays the tree when anything changed). Nested: none.
  /// Runs when the canvas is enabled and, through UIGraphicList, every frame.
  void Refresh(const Input& input);

  /// Replaces `out` with the enabled root canvases of `world`, in draw order (sorting order,
  /// then hierarchy order).
  static void CollectRootCanvases(const World& world, std::vector<Canvas*>& out);

  /// The template fields (UIComponents.cpp): render and scale modes with their settings,
  /// sorting. AfterLoad checks and clamps them as the setters do. The world camera is set by
  /// code (it is a scene's camera, not the template's).
  static void VisitFields(FieldVisitor& visitor, Canvas& canvas);
  static void AfterLoad(Canvas& canvas);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  const Canvas* ParentCanvas() const;

  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Camera* worldCamera_ = nullptr;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800.0f, 600.0f};
  float matchWidthOrHeight_ = 0.0f;
  float constantScaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;

  float scaleFactor_ = 1.0f;
  Rect pixelRect_;
  Rect safeAreaPixels_;
};

}  // namespace engine
