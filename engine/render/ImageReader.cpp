/*
 * Chooses a decoder from the bytes themselves; the name serves only error messages. PNG is tried
 * first, then JPEG, and data that is neither throws.
 */
#include "engine/render/ImageReader.h"

#include <stb/stb_image.h>

#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& problem) {
    return std::runtime_error("Cannot decode the image " + name + ": " + problem);
  };
  // stb_image takes the length as an int, so a larger size must be refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw fail("the file is too large");
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads only the header, so an oversized image is refused before its pixels are decoded.
  if (stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) == 0) throw fail(stbi_failure_reason());
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    throw fail("size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1..16384");
  // The area has its own cap, since two sides within range can still multiply to 268,435,456
  // pixels.
  if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMaxImagePixels)
    throw fail("size " + std::to_string(w) + "x" + std::to_string(h) + " is more than " + std::to_string(kMaxImagePixels) +
               " pixels");
  stbi_set_flip_vertically_on_load_thread(1);  // GL's rows run bottom to top
  // The final 4 forces RGBA output; channels still receives the file's own count, so the copy
  // below uses 4.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (decoded == nullptr) throw fail(stbi_failure_reason());
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(decoded);
  return image;
}

}  // namespace

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (IsPng(bytes)) return DecodePng(bytes, name);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, name);
  throw std::runtime_error("Cannot decode the image " + name + ": not a PNG or JPEG file");
}

}  // namespace engine
