/*
 * Draws the icon by evaluating a small painted scene at many points and averaging them into
 * pixels. DrawIcon maps each subpixel into the unit square and calls Sample, which layers sky,
 * track and runner from back to front, so later layers replace earlier ones. The shape functions
 * decide what covers a point, and Byte turns the averages into stored channels.
 */
#include "tools/icongen/Icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace icongen {
namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Mix(Rgba a, Rgba b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

// Source-over of `top` onto `under`, both unpremultiplied.
Rgba Over(Rgba under, Rgba top) {
  const float a = top.a + under.a * (1.0f - top.a);
  // Two fully transparent colours have no defined mix, and the division below would be by zero.
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// Signed distances in the unit square (x right, y down, 0..1); negative inside.
float RoundedSquare(float x, float y, float half, float radius) {
  // Measures to a square shrunk by the corner radius, then takes the radius off again, which
  // rounds the corners. With half 0.46 and radius 0.10 the centre gives -0.36 - 0.10 = -0.46.
  const float qx = std::fabs(x - 0.5f) - (half - radius);
  const float qy = std::fabs(y - 0.5f) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  // The sign is exact but the size is only approximate unless the radii are equal; Sample uses
  // just the sign.
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

// The colour of one sample of the icon.
Rgba Sample(float x, float y) {
  if (RoundedSquare(x, y, 0.46f, 0.10f) > 0.0f) return {0, 0, 0, 0};
  const Rgba skyTop{0.36f, 0.71f, 0.98f, 1}, skyLow{0.76f, 0.91f, 1.0f, 1};
  Rgba colour = Mix(skyTop, skyLow, std::clamp((y - 0.04f) / 0.6f, 0.0f, 1.0f));

  // The track: a band curving away towards the horizon, with a light centre line.
  const float bend = 0.5f + 0.16f * (0.96f - y) * (0.96f - y);
  // Grows from 0.06 at the horizon (y = 0.42) to 0.36 at y = 0.96, which gives the perspective.
  const float halfWidth = 0.06f + 0.30f * std::clamp((y - 0.42f) / 0.54f, 0.0f, 1.0f);
  if (y > 0.42f) {
    const float across = std::fabs(x - bend);
    if (across < halfWidth) colour = Rgba{0.33f, 0.30f, 0.42f, 1};
    // Dashes repeat every 1/14 of the icon's height and fill the first 55% of each period.
    if (across < halfWidth * 0.05f && std::fmod(y * 14.0f, 1.0f) < 0.55f) colour = Rgba{0.95f, 0.95f, 0.98f, 1};
  }

  // The runner: a jelly drop with a shine and two eyes.
  const float body = std::min(Ellipse(x, y, 0.5f, 0.58f, 0.21f, 0.19f), Ellipse(x, y, 0.5f, 0.46f, 0.15f, 0.20f));
  if (body < 0.0f) {
    const float shade = std::clamp((y - 0.30f) / 0.5f, 0.0f, 1.0f);
    colour = Mix(Rgba{1.0f, 0.42f, 0.62f, 1}, Rgba{0.86f, 0.18f, 0.42f, 1}, shade);
    if (Ellipse(x, y, 0.42f, 0.40f, 0.045f, 0.07f) < 0.0f) colour = Over(colour, Rgba{1, 1, 1, 0.55f});
    // The pupil is tested after the white so that it lands on top, set slightly right and down.
    for (float eye : {0.44f, 0.56f}) {
      if (Ellipse(x, y, eye, 0.52f, 0.035f, 0.05f) < 0.0f) colour = Rgba{1, 1, 1, 1};
      if (Ellipse(x, y, eye + 0.008f, 0.535f, 0.018f, 0.026f) < 0.0f) colour = Rgba{0.12f, 0.10f, 0.18f, 1};
    }
  }
  return colour;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
  if (size < 1 || size > 4096) throw std::invalid_argument("icon size " + std::to_string(size) + " is not between 1 and 4096");
  constexpr int kSamples = 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Average premultiplied samples, so transparent corners do not darken the edge.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4x4 split: in a one-pixel icon, at 0.125, 0.375, 0.625
          // and 0.875.
          const Rgba c = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      const float n = kSamples * kSamples;
      // Dividing by the summed alpha undoes the premultiplication. If 8 of 16 samples are opaque
      // with red 1, red is 8 / 8, stored as 255, while alpha is 8 / 16, stored as 128.
      out[0] = a > 0 ? Byte(r / a) : 0;
      out[1] = a > 0 ? Byte(g / a) : 0;
      out[2] = a > 0 ? Byte(b / a) : 0;
      out[3] = Byte(a / n);
    }
  }
  return pixels;
}

}  // namespace icongen
