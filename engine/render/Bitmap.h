#pragma once
// engine::Bitmap — pixels read back from a render target, and PNG output.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< rows from the bottom (as GL reads them), 4 bytes a pixel

  /// The pixel at (x, y), origin at the bottom left; std::out_of_range outside the image.
  Color32 At(int x, int y) const;
  /// Writes the image as a PNG (top row first, as viewers expect); std::runtime_error naming
  /// the file when it cannot be written. Creates missing parent folders.
  void WritePng(const std::filesystem::path& file) const;
};

}  // namespace engine
