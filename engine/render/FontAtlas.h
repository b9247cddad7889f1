#pragma once
// engine::FontAtlas — the glyphs of a TrueType font baked at one pixel size into a texture,
// with metrics for laying out text (FreeType renders, stb_rect_pack packs).
//
// Code points 32..255 (Latin-1) are baked; others are absent. The atlas texture is white with
// the glyph coverage in alpha, so the UI shader tints it like any sprite. Sizes are pixels at
// the baked size; callers scale them to the size they draw. Bold text uses a second atlas of
// the bold face.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;
class QuadBatch;

struct Glyph {
  Rect uv;          ///< the glyph's rectangle in the atlas, 0..1
  Vector2 offset;   ///< from the pen on the baseline to the quad's bottom-left corner (y up)
  Vector2 size;     ///< quad size
  float advance = 0.0f;
};

class FontAtlas {
 public:
  /// Bakes a TTF file; std::runtime_error naming the file when it is unreadable, not a font,
  /// or does not fit in an atlas of `atlasSize` pixels square.
  static FontAtlas Load(const std::filesystem::path& file, float pixelHeight, int atlasSize = 512);
  static FontAtlas FromMemory(std::vector<std::uint8_t> ttf, float pixelHeight, const std::string& name,
                              int atlasSize = 512);

  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  ~FontAtlas();

  const std::string& name() const { return name_; }
  float pixelHeight() const { return pixelHeight_; }
  /// Above the baseline (positive), below it (negative), and baseline to baseline.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }
  const Texture2D& texture() const { return *texture_; }

  /// The glyph of a code point, nullptr when the atlas lacks it.
  const Glyph* Find(char32_t codePoint) const;
  /// Extra advance between two code points (usually negative or zero).
  float Kerning(char32_t left, char32_t right) const;
  /// The advance width of one line of UTF-8 text (no line breaks) at the baked size.
  float MeasureWidth(std::string_view utf8) const;
  /// Appends one line of UTF-8 text as quads: the pen starts at `origin` on the baseline,
  /// sizes scaled by `scale`, at depth z. Returns the pen's x at the end.
  float AppendLine(QuadBatch& batch, const Material& material, std::string_view utf8, Vector2 origin, float scale,
                   Color32 color, float z = 0.0f, const Rect* clip = nullptr) const;

  /// Decodes the next code point of `utf8` at `at` and moves past it; U+FFFD for bad bytes.
  static char32_t NextCodePoint(std::string_view utf8, std::size_t& at);

 private:
  struct Face;
  FontAtlas() = default;

  std::string name_;
  float pixelHeight_ = 0.0f;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineHeight_ = 0.0f;
  std::unique_ptr<Texture2D> texture_;
  std::vector<Glyph> glyphs_;  // code points 32..255
  std::unique_ptr<Face> face_;
};

}  // namespace engine
