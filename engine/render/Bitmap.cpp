/*
 * Reads single pixels out of a bottom-up RGBA image and saves the image as a PNG, turning the row
 * order over on the way out.
 */
#include "engine/render/Bitmap.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

Color32 Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                            std::to_string(width) + "x" + std::to_string(height) + " image");
  }
  // Widening to size_t before multiplying keeps the index from overflowing int. In an image 4
  // pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Bitmap::WritePng(const std::filesystem::path& file) const {
  if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::runtime_error("Cannot write " + file.string() + ": the image is empty or its size is inconsistent");
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    // A folder that cannot be created is only noted in ec, which is not read; the write below then
    // fails and names the file.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  // PNG rows run top to bottom.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(rgba.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 takes stored row 2.
    std::copy_n(rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                flipped.data() + static_cast<std::size_t>(y) * stride);
  }
  if (stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(stride)) == 0) {
    throw std::runtime_error("Cannot write the PNG file " + file.string());
  }
}

}  // namespace engine
