/*
 * Builds the triangles for simple, sliced and filled images, appending to a mesh that the caller
 * has cleared. Each function cuts the rectangle and the texture coordinates at matching places, so
 * a partial fill reveals the picture instead of squeezing it. Radial fills work on a square from
 * -1 to 1, which is then mapped onto the rectangle.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Mathf.h"

namespace engine::ImageGeometry {
namespace {

// Where a point of `rect` (as fractions of it) falls in `uv`.
Vector2 UvAt(const Rect& uv, float fx, float fy) { return {uv.x + uv.width * fx, uv.y + uv.height * fy}; }

// The point of the square [-1, 1]^2's boundary in the direction of `degrees`.
Vector2 SquareBoundary(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  // Dividing by the larger component pushes the point out to an edge: 45 degrees gives (1, 1), the
  // corner. Sine and cosine are never both zero, so the divisor is positive.
  const float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

void AddRadial360(UIMesh& mesh, const Rect& rect, const Rect& uv, int origin, float amount, bool clockwise,
                  const Color& color) {
  static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  static constexpr float kCorners[4] = {45.0f, 135.0f, 225.0f, 315.0f};
  const float start = kStart[origin];
  const float sweep = amount * 360.0f;
  const float direction = clockwise ? -1.0f : 1.0f;

  // Boundary points in sweep order: the start ray, the corners passed, the end ray.
  std::array<Vector2, 6> points{};
  std::size_t count = 0;
  // The six slots hold the start, up to four corners and the end.
  points[count++] = SquareBoundary(start);
  std::array<float, 4> passed{};
  std::size_t passedCount = 0;
  for (float corner : kCorners) {
    // Distance from the start along the turn, wrapped into one circle. Clockwise from the bottom
    // (270), the corner at 225 is 45 away and the one at 315 is 315 away.
    const float travelled = Mathf::Repeat(clockwise ? start - corner : corner - start, 360.0f);
    // Strict limits leave out a corner that coincides with either end ray, which would add a
    // triangle without area.
    if (travelled > 0.0f && travelled < sweep) passed[passedCount++] = travelled;
  }
  // At most four: insertion sort.
  for (std::size_t i = 1; i < passedCount; ++i) {
    for (std::size_t j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
  }
  for (std::size_t i = 0; i < passedCount; ++i) points[count++] = SquareBoundary(start + direction * passed[i]);
  // A clockwise quarter from the bottom ends at 180 degrees: the points are bottom middle, lower
  // left corner and left middle, which make two triangles.
  points[count++] = SquareBoundary(start + direction * sweep);

  auto vertex = [&](Vector2 n) {
    // The same fractions serve position and texture. In a rectangle that is not square the angles
    // stretch with it, so corner rays still meet its corners.
    const float fx = (n.x + 1.0f) * 0.5f;
    const float fy = (n.y + 1.0f) * 0.5f;
    return mesh.AddVertex({rect.x + rect.width * fx, rect.y + rect.height * fy}, UvAt(uv, fx, fy), color);
  };
  const std::uint32_t centre = vertex({0.0f, 0.0f});
  std::uint32_t previous = vertex(points[0]);
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t next = vertex(points[i]);
    // Counter-clockwise winding whichever way the sweep turns.
    if (clockwise) {
      mesh.AddTriangle(centre, next, previous);
    } else {
      mesh.AddTriangle(centre, previous, next);
    }
    previous = next;
  }
}

}  // namespace

Rect PreserveAspect(const Rect& rect, Vector2 contentSize, Vector2 pivot) {
  if (contentSize.x <= 0.0f || contentSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  const float contentAspect = contentSize.x / contentSize.y;
  const float rectAspect = rect.width / rect.height;
  Rect r = rect;
  // Wider content is limited by the width: 200 x 100 in a 100 x 100 rectangle becomes 100 x 50.
  // The spare 50 is shared out by the pivot, so a pivot of 0.5 moves it up by 25.
  if (contentAspect > rectAspect) {
    r.height = rect.width / contentAspect;
    r.y = rect.y + (rect.height - r.height) * pivot.y;
  } else {
    r.width = rect.height * contentAspect;
    r.x = rect.x + (rect.width - r.width) * pivot.x;
  }
  return r;
}

void AddSimple(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color& color) { mesh.AddQuad(rect, uv, color); }

void AddSliced(UIMesh& mesh, const Rect& rect, const Rect& outerUv, const Vector4& innerUv, const Vector4& border,
               bool fillCenter, const Color& color) {
  Vector4 b = border;
  // Borders wider than the rectangle shrink in proportion, as the corners would otherwise cross.
  if (b.x + b.z > rect.width && b.x + b.z > 0.0f) {
    const float f = rect.width / (b.x + b.z);
    b.x *= f;
    b.z *= f;
  }
  if (b.y + b.w > rect.height && b.y + b.w > 0.0f) {
    const float f = rect.height / (b.y + b.w);
    b.y *= f;
    b.w *= f;
  }
  // Four cuts along each axis bound three bands; x and z are the left and right borders, y and w
  // the bottom and top.
  const float xs[4] = {rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
  // These cuts do not shrink with the borders, so a squeezed corner still shows its whole piece of
  // the sprite.
  const float us[4] = {outerUv.xMin(), innerUv.x, innerUv.z, outerUv.xMax()};
  const float vs[4] = {outerUv.yMin(), innerUv.y, innerUv.w, outerUv.yMax()};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (!fillCenter && row == 1 && column == 1) continue;
      // Skips bands that have no extent, such as a missing border or a centre used up by shrunken
      // borders.
      if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      mesh.AddQuad(Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                   Rect::MinMax(us[column], vs[row], us[column + 1], vs[row + 1]), color);
    }
  }
}

void AddFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
               bool clockwise, const Color& color) {
  const int origins = method == FillMethod::Radial360 ? 4 : 2;
  // Checked before the amount, so a wrong origin throws even when nothing would be drawn.
  if (origin < 0 || origin >= origins) {
    throw std::out_of_range("Fill origin " + std::to_string(origin) + " does not exist for this fill method (0.." +
                            std::to_string(origins - 1) + ")");
  }
  amount = Mathf::Clamp01(amount);
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) {
    mesh.AddQuad(rect, uv, color);
    return;
  }
  switch (method) {
    case FillMethod::Horizontal: {
      const bool fromLeft = origin == static_cast<int>(OriginHorizontal::Left);
      // An amount of 0.3 from the right covers the fractions 0.7 to 1, in the rectangle and the
      // texture alike.
      const float f0 = fromLeft ? 0.0f : 1.0f - amount;
      const float f1 = fromLeft ? amount : 1.0f;
      mesh.AddQuad(Rect::MinMax(rect.x + rect.width * f0, rect.yMin(), rect.x + rect.width * f1, rect.yMax()),
                   Rect::MinMax(uv.x + uv.width * f0, uv.yMin(), uv.x + uv.width * f1, uv.yMax()), color);
      break;
    }
    case FillMethod::Vertical: {
      const bool fromBottom = origin == static_cast<int>(OriginVertical::Bottom);
      // The same cut along y: 0.25 from the top covers 0.75 to 1.
      const float f0 = fromBottom ? 0.0f : 1.0f - amount;
      const float f1 = fromBottom ? amount : 1.0f;
      mesh.AddQuad(Rect::MinMax(rect.xMin(), rect.y + rect.height * f0, rect.xMax(), rect.y + rect.height * f1),
                   Rect::MinMax(uv.xMin(), uv.y + uv.height * f0, uv.xMax(), uv.y + uv.height * f1), color);
      break;
    }
    // Amounts of 0 and 1 have already returned, and the origin check above keeps the index into
    // the four start angles in range.
    case FillMethod::Radial360: AddRadial360(mesh, rect, uv, origin, amount, clockwise, color); break;
  }
}

}  // namespace engine::ImageGeometry
