#pragma once
// spritegen's drawing surface: straight-alpha RGBA pixels painted with vector shapes, each given
// as a signed distance (negative inside, in pixels), anti-aliased by 4 x 4 samples a pixel.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"

namespace spritegen {

/// Signed distance from (x, y) to a shape's edge, in pixels: < 0 inside.
using Distance = std::function<float(float x, float y)>;

class Raster {
 public:
  Raster(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  /// Paints `colour` over the shape ("over" compositing), weighted by how much of each pixel it covers.
  void Fill(const Distance& shape, engine::Color colour);
  /// Paints a colour that changes with the pixel (a gradient), over the shape.
  void Fill(const Distance& shape, const std::function<engine::Color(float x, float y)>& colour);

  engine::Color At(int x, int y) const;
  /// The pixels as RGBA8, rows from the bottom (engine::Bitmap's layout).
  std::vector<std::uint8_t> Rgba8() const;

 private:
  int width_;
  int height_;
  std::vector<engine::Color> pixels_;  ///< premultiplied while painting
};

// Shapes, in pixel coordinates with the origin at the bottom left.
Distance Circle(float cx, float cy, float radius);
Distance RoundedRect(float x0, float y0, float x1, float y1, float radius);
Distance Ring(float cx, float cy, float radius, float halfWidth);
/// A star with `points` tips between radii `inner` and `outer`, one tip straight up.
Distance Star(float cx, float cy, float outer, float inner, int points);
Distance Intersect(Distance a, Distance b);

}  // namespace spritegen
