#pragma once
// Geometry of images for the renderer: the simple, sliced and filled forms of a textured
// rectangle, appended to a UIMesh in the image's local space.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/ui/UIMesh.h"

namespace engine {

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

/// Fill origins, the values of Image::fillOrigin for each method.
enum class OriginHorizontal : std::uint8_t { Left, Right };
enum class OriginVertical : std::uint8_t { Bottom, Top };
enum class Origin360 : std::uint8_t { Bottom, Right, Top, Left };

namespace ImageGeometry {

/// The largest rectangle with the aspect of `contentSize` inside `rect`, placed by `pivot` (a
/// fraction of the free space: 0.5 centres it). `rect` itself when the content has no size.
Rect PreserveAspect(const Rect& rect, Vector2 contentSize, Vector2 pivot);

/// One quad covering `rect` with texture rectangle `uv`.
void AddSimple(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color& color);

/// Nine quads: corners keep their size, edges stretch along one axis, the centre along both.
/// `border` (x left, y bottom, z right, w top) is in local units; borders that do not fit the
/// rectangle shrink in proportion. `innerUv` is the texture rectangle inside the borders (x, y
/// lower left, z, w upper right). Without `fillCenter` the centre quad is left out.
void AddSliced(UIMesh& mesh, const Rect& rect, const Rect& outerUv, const Vector4& innerUv, const Vector4& border,
               bool fillCenter, const Color& color);

/// The part of `rect` that `amount` (clamped to 0..1) fills. Horizontal and Vertical reveal a
/// strip from the origin edge; Radial360 sweeps about the centre from the origin side, clockwise
/// or not, with the angle measured in the rectangle's own normalised square (so an amount of
/// 0.125 from the bottom reaches a corner on any rectangle). `origin` is an OriginHorizontal,
/// OriginVertical or Origin360 value; std::out_of_range when it is not one for the method.
void AddFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
               bool clockwise, const Color& color);

}  // namespace ImageGeometry
}  // namespace engine
