/*
 * Encodes textures as PNG data in memory. A path is checked and loaded through a temporary cache;
 * the pixel rows are then turned over and given to the stb writer, which delivers its output
 * through AppendBytes.
 */
#include "framework/services/Converter.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/TextureCache.h"

namespace Orvane {
namespace {

// The writer passes back the context pointer it was given, here the output vector. Appending keeps
// the result whole even if the data comes in several pieces.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> Converter::ConvertTexture2Bitmap(std::string_view texturePath) {
  if (texturePath.empty() || !TextureCache::Exists(texturePath))
    throw Exceptions::Exception("Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
  // The cache lives until the conversion has finished, and the result is a separate byte vector,
  // so nothing returned refers to the cached texture.
  TextureCache cache;
  return ConvertTexture2D2Bitmap(cache.Get(texturePath));
}

std::vector<std::uint8_t> Converter::ConvertTexture2D2Bitmap(const engine::Texture2D& texture) {
  const int width = texture.width();
  const int height = texture.height();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // The texture keeps rows from the bottom; PNG wants the top row first.
  std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(height));
  const std::vector<std::uint8_t>& pixels = texture.pixels();
  // With width 3 and height 4 the stride is 12, and output row 0 is copied from source row 3, at
  // byte 36. The pixels must therefore be four bytes each, with no padding between rows.
  for (int row = 0; row < height; ++row)
    std::memcpy(flipped.data() + static_cast<std::size_t>(row) * stride,
                pixels.data() + static_cast<std::size_t>(height - 1 - row) * stride, stride);
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, flipped.data(), static_cast<int>(stride)) == 0)
    throw std::runtime_error("Converter: could not encode the texture '" + texture.name() + "' as PNG");
  return png;
}

}  // namespace Orvane
