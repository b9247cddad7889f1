/*
 * Converts a sprite's pixel rectangle and borders to texture coordinates and checks that its
 * numbers can be drawn. Validation throws at the first problem it meets. The coordinate methods do
 * not call it: with a texture size that is not positive they return the full 0..1 range instead of
 * dividing.
 */
#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const Sprite& s, const std::string& problem) {
  throw std::invalid_argument("Sprite \"" + s.name + "\": " + problem);
}

std::string Number(float v) {
  // std::to_string writes six decimals: 100 becomes "100.000000". Trimming stops at the point, so
  // the zeros of the whole part survive, and dropping the point leaves "100".
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

Rect Sprite::uvRect() const {
  if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  return {rect.x / textureSize.x, rect.y / textureSize.y, rect.width / textureSize.x, rect.height / textureSize.y};
}

Vector4 Sprite::innerUv() const {
  if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  // With rect x 10, width 40, left border 4 and right border 6 in a texture 100 wide, the inner
  // range is 0.14 to 0.44.
  return {(rect.x + border.x) / textureSize.x, (rect.y + border.y) / textureSize.y,
          (rect.xMax() - border.z) / textureSize.x, (rect.yMax() - border.w) / textureSize.y};
}

void Sprite::Validate() const {
  if (texture.empty()) Fail(*this, "names no texture");
  // The negated comparison also refuses NaN, for which every ordering test is false.
  if (!(textureSize.x > 0.0f) || !(textureSize.y > 0.0f)) {
    Fail(*this, "texture size " + Number(textureSize.x) + " x " + Number(textureSize.y) + " is not positive");
  }
  if (!(pixelsPerUnit > 0.0f)) Fail(*this, "pixels per unit " + Number(pixelsPerUnit) + " is not positive");
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) Fail(*this, "rect is empty");
  if (rect.x < 0.0f || rect.y < 0.0f || rect.xMax() > textureSize.x || rect.yMax() > textureSize.y) {
    Fail(*this, "rect (" + Number(rect.x) + ", " + Number(rect.y) + ", " + Number(rect.width) + ", " + Number(rect.height) +
                    ") lies outside its " + Number(textureSize.x) + " x " + Number(textureSize.y) + " texture \"" +
                    texture + "\"");
  }
  if (border.x < 0.0f || border.y < 0.0f || border.z < 0.0f || border.w < 0.0f) Fail(*this, "a border is negative");
  // Borders that exactly meet are accepted: 20 and 20 in a width of 40 leave an empty centre.
  if (border.x + border.z > rect.width || border.y + border.w > rect.height) {
    Fail(*this, "borders overlap: they are wider or higher than the rect");
  }
}

}  // namespace engine
