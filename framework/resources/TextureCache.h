#pragma once
// Orvane::TextureCache — PNG textures of the content (or of the build's generated content) by
// resource path, each decoded once and kept while the cache lives. Materials and sprites name
// their textures this way ("Sprites/button" is "Sprites/button.png").

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace Orvane {

class TextureCache {
 public:
  /// The texture at `path` (no extension), decoded on first use and named after the path.
  /// engine::ResourceError naming the path when neither store has "<path>.png";
  /// std::runtime_error naming the file when it does not decode.
  engine::Texture2D& Get(std::string_view path);
  /// Whether either store has a PNG at `path` (nothing is decoded).
  static bool Exists(std::string_view path);

  std::size_t Count() const { return textures_.size(); }

 private:
  std::map<std::string, std::unique_ptr<engine::Texture2D>, std::less<>> textures_;
};

}  // namespace Orvane
