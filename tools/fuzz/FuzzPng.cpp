// Texture decoding (PNG through libpng, JPEG through stb_image) on arbitrary bytes: a texture
// whose size matches its pixels, or a std::runtime_error naming the file. A crash, a leak or
// any other exception is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::Texture2D texture = engine::Texture2D::LoadFromMemory(data, size, "fuzz.png");
    if (texture.pixels().size() != static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4)
      std::abort();
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).find("fuzz.png") == std::string_view::npos) std::abort();
  }
  return 0;
}
