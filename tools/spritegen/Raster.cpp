/*
 * Paints shapes given as signed distance functions onto a pixel grid, and builds those functions.
 * Fill samples a shape inside each pixel, turns the share of samples with a negative distance into
 * coverage and blends the colour over what is there, so later fills cover earlier ones. Pixels are
 * stored premultiplied; At divides the alpha out again, and Rgba8 reads through At.
 */
#include "tools/spritegen/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace spritegen {

Raster::Raster(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    throw std::invalid_argument("spritegen: a sprite of " + std::to_string(width) + "x" + std::to_string(height) +
                                " pixels cannot be drawn (1 to 4096 each way)");
  }
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), engine::Color(0, 0, 0, 0));
}

void Raster::Fill(const Distance& shape, engine::Color colour) {
  Fill(shape, [colour](float, float) { return colour; });
}

void Raster::Fill(const Distance& shape, const std::function<engine::Color(float, float)>& colour) {
  constexpr int kSamples = 4;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid: in column 3, x is 3.125, 3.375, 3.625 and
          // 3.875.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
          if (shape(px, py) < 0.0f) ++inside;
        }
      }
      if (inside == 0) continue;
      const float coverage = static_cast<float>(inside) / (kSamples * kSamples);
      // The colour is asked for once a pixel, at its centre; only coverage is supersampled.
      const engine::Color c = colour(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float a = c.a * coverage;
      engine::Color& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
      // Opaque white covering 8 of 16 samples of an empty pixel stores 0.5 in all four channels,
      // which At returns as white with alpha 0.5.
      d = engine::Color(c.r * a + d.r * (1.0f - a), c.g * a + d.g * (1.0f - a), c.b * a + d.b * (1.0f - a),
                        a + d.a * (1.0f - a));
    }
  }
}

engine::Color Raster::At(int x, int y) const {
  const engine::Color& p = pixels_.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
  // Avoids dividing by zero where nothing was painted.
  if (p.a <= 0.0f) return engine::Color(0, 0, 0, 0);
  return engine::Color(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
}

std::vector<std::uint8_t> Raster::Rgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const engine::Color c = At(x, y);
      out.push_back(byte(c.r));
      out.push_back(byte(c.g));
      out.push_back(byte(c.b));
      out.push_back(byte(c.a));
    }
  }
  return out;
}

Distance Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Distance RoundedRect(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half the size of the inner rectangle that, grown by `radius`, gives the shape. From 0 to 96
  // with radius 40, hx is 8; at (96, 48) qx is 40 and qy -8, so the distance is 40 + 0 - 40 = 0,
  // on the edge.
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Distance Ring(float cx, float cy, float radius, float halfWidth) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - halfWidth; };
}

Distance Star(float cx, float cy, float outer, float inner, int points) {
  // The polygon's corners, then the distance to it with the sign of its winding.
  std::vector<std::pair<float, float>> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and steps half a tip: with 5 points, 36 degrees, even corners outer and
    // odd ones inner.
    const float angle = std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * static_cast<float>(i) / points;
    const float r = i % 2 == 0 ? outer : inner;
    corners.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return [corners](float x, float y) {
    float nearest = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const auto [ax, ay] = corners[j];
      const auto [bx, by] = corners[i];
      const float ex = bx - ax, ey = by - ay;
      // The nearest point of the edge, as a fraction from a to b, clamped so that it stays between
      // the corners.
      const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      nearest = std::min(nearest, std::hypot(x - ax - ex * t, y - ay - ey * t));
      // Each edge crossed by a ray towards +x flips the side. A horizontal edge fails the first
      // test, so ey is not zero in the division.
      if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return inside ? -nearest : nearest;
  };
}

Distance Intersect(Distance a, Distance b) {
  // The larger distance is negative only where both shapes are.
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

}  // namespace spritegen
