#pragma once
// engine::UIGraphicList — the graphics of a world's canvases as they stand this frame: laid out,
// in draw order (back to front), with what the canvas groups above them make of them. The event
// system raycasts against it; a renderer draws from it.
//
// Building refreshes every enabled root canvas (screen size, scale, layout) and walks its tree
// of RectTransforms: inactive or dying objects and everything below a plain Transform are left
// out. The order is the canvases' sorting order, then hierarchy order (parents below children,
// earlier siblings below later ones). The lists keep their storage, so rebuilding every frame
// does not allocate once they have grown to the scene's size.

#include <cstdint>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class World;

struct UIGraphicEntry {
  Graphic* graphic = nullptr;
  RectTransform* rectTransform = nullptr;
  Canvas* canvas = nullptr;            ///< the root canvas it belongs to
  int sortingOrder = 0;                ///< of the canvas (or overriding nested canvas) it draws in
  std::uint32_t hierarchyIndex = 0;    ///< position in the depth-first walk of all canvases
  CanvasGroupState groups;             ///< the canvas groups' combined alpha and flags
  Matrix4x4 localToWorld;              ///< local space to screen pixels
  Rect worldBounds;                    ///< screen-pixel bounds of the rectangle's corners
};

class UIGraphicList {
 public:
  UIGraphicList();

  /// Refreshes the world's root canvases and lists their graphics.
  void Build(World& world);
  /// Enabled graphics, back to front.
  const std::vector<UIGraphicEntry>& entries() const { return entries_; }
  /// Enabled root canvases, back to front.
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  /// The top-most entry at a screen point that takes the pointer (its graphic a raycast target
  /// and not under a group that lets raycasts through), nullptr when none.
  const UIGraphicEntry* Raycast(Vector2 screenPoint) const;

 private:
  void Visit(RectTransform& rt, const Matrix4x4& parentToWorld, const Rect& parentRect, CanvasGroupState groups,
             int sortingOrder, Canvas& root, bool isRoot);

  std::vector<Canvas*> canvases_;
  std::vector<UIGraphicEntry> entries_;
  std::uint32_t nextIndex_ = 0;
};

}  // namespace engine
