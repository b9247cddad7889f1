#include "tools/spritegen/Sprites.h"

#include <algorithm>
#include <cmath>

namespace spritegen {
namespace {

engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
  return engine::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// A vertical gradient from `bottom` at y0 to `top` at y1.
auto Vertical(engine::Color bottom, engine::Color top, float y0, float y1) {
  return [=](float, float y) { return Mix(bottom, top, (y - y0) / (y1 - y0)); };
}

// The coin: a gold disc with a darker rim, a raised face, a star and a soft highlight.
Raster Coin() {
  constexpr float s = 128.0f, c = s * 0.5f;
  Raster r(128, 128);
  r.Fill(Circle(c, c, 62.0f), Vertical(Hex(0xB86E00), Hex(0xE8A317), 2.0f, 126.0f));
  r.Fill(Circle(c, c, 54.0f), Vertical(Hex(0xF2B01E), Hex(0xFFD95A), 10.0f, 118.0f));
  r.Fill(Ring(c, c, 46.0f, 2.0f), Hex(0xC98A0C, 0.8f));
  r.Fill(Star(c, c - 1.0f, 30.0f, 13.0f, 5), Hex(0xB8740A));
  r.Fill(Star(c, c + 1.0f, 28.0f, 12.0f, 5), Vertical(Hex(0xFFE27A), Hex(0xFFF6CF), 70.0f, 92.0f));
  r.Fill(Intersect(Circle(c - 14.0f, c + 18.0f, 30.0f), Circle(c, c, 52.0f)), Hex(0xFFFFFF, 0.22f));
  return r;
}

// A white rounded rectangle, sliced by its corners and tinted by the image that shows it.
Raster Panel() {
  Raster r(96, 96);
  r.Fill(RoundedRect(0.0f, 0.0f, 96.0f, 96.0f, 40.0f), Hex(0xFFFFFF));
  return r;
}

// The window's icon: the jelly runner, a green drop with its shine, on the game's night blue.
Raster Icon() {
  Raster r(64, 64);
  r.Fill(RoundedRect(0.0f, 0.0f, 64.0f, 64.0f, 14.0f), Vertical(Hex(0x14213D), Hex(0x274472), 0.0f, 64.0f));
  r.Fill(Circle(32.0f, 27.0f, 19.0f), Vertical(Hex(0x1E9E57), Hex(0x5BE38F), 8.0f, 46.0f));
  r.Fill(RoundedRect(20.0f, 24.0f, 44.0f, 52.0f, 12.0f), Vertical(Hex(0x2BB866), Hex(0x5BE38F), 24.0f, 52.0f));
  r.Fill(Circle(25.0f, 40.0f, 5.0f), Hex(0xFFFFFF, 0.7f));
  r.Fill(Circle(48.0f, 48.0f, 7.0f), Vertical(Hex(0xE8A317), Hex(0xFFD95A), 41.0f, 55.0f));
  return r;
}

}  // namespace

std::vector<Picture> DrawAll() {
  std::vector<Picture> all;
  all.push_back({"Sprites/UI/coin", Coin(), "pixelsPerUnit: 100\n"});
  all.push_back({"Sprites/UI/rounded-panel", Panel(), "border: [44, 44, 44, 44]\n"});
  all.push_back({"Icons/window", Icon(), ""});
  return all;
}

}  // namespace spritegen
