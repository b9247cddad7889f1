#pragma once
// Orvane::Converter — textures of the resource store as PNG data, for sharing.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Orvane {

class Converter {
 public:
  /// The PNG bytes of the texture at the resource path `texturePath` (no extension).
  /// Exceptions::Exception "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>."
  /// when the store has no such texture.
  static std::vector<std::uint8_t> ConvertTexture2Bitmap(std::string_view texturePath);
  /// The PNG bytes of `texture` (top row first); std::runtime_error when encoding fails.
  static std::vector<std::uint8_t> ConvertTexture2D2Bitmap(const engine::Texture2D& texture);
};

}  // namespace Orvane
