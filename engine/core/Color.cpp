/*
 * Turns hex colour text into float channels, a pair of digits at a time, and writes the result
 * only once every digit has passed, so a failed parse leaves the output untouched.
 */
#include "engine/core/Color.h"

#include <cstring>

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::TryParseHex(const char* text, Color& out) {
  if (text == nullptr) return false;
  if (*text == '#') ++text;
  const std::size_t length = std::strlen(text);
  if (length != 6 && length != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < length / 2; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace engine
