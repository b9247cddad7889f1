#include "engine/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/render/QuadBatch.h"

namespace engine {
namespace {

constexpr char32_t kFirst = 32;
constexpr char32_t kLast = 255;

}  // namespace

struct FontAtlas::Face {
  std::vector<std::uint8_t> ttf;  // stbtt_fontinfo points into it
  stbtt_fontinfo info{};
  float scale = 1.0f;
};

FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

FontAtlas FontAtlas::Load(const std::filesystem::path& file, float pixelHeight, int atlasSize) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the font " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), pixelHeight, file.string(), atlasSize);
}

FontAtlas FontAtlas::FromMemory(std::vector<std::uint8_t> ttf, float pixelHeight, const std::string& name,
                                int atlasSize) {
  if (pixelHeight <= 0.0f || atlasSize < 16 || atlasSize > 4096) {
    throw std::invalid_argument("Font " + name + ": bad pixel height or atlas size");
  }
  FontAtlas atlas;
  atlas.name_ = name;
  atlas.pixelHeight_ = pixelHeight;
  atlas.face_ = std::make_unique<Face>();
  Face& face = *atlas.face_;
  face.ttf = std::move(ttf);
  const int offset = face.ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.ttf.data(), 0);
  if (offset < 0 || stbtt_InitFont(&face.info, face.ttf.data(), offset) == 0) {
    throw std::runtime_error("The file " + name + " is not a TrueType font");
  }
  face.scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  atlas.ascent_ = static_cast<float>(ascent) * face.scale;
  atlas.descent_ = static_cast<float>(descent) * face.scale;
  atlas.lineHeight_ = static_cast<float>(ascent - descent + gap) * face.scale;

  const auto size = static_cast<std::size_t>(atlasSize);
  std::vector<std::uint8_t> coverage(size * size);
  std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
  stbtt_pack_context pack;
  if (stbtt_PackBegin(&pack, coverage.data(), atlasSize, atlasSize, 0, 1, nullptr) == 0) {
    throw std::runtime_error("Font " + name + ": cannot start packing the atlas");
  }
  stbtt_PackSetOversampling(&pack, 1, 1);
  const int ok = stbtt_PackFontRange(&pack, face.ttf.data(), 0, pixelHeight, static_cast<int>(kFirst),
                                     static_cast<int>(packed.size()), packed.data());
  stbtt_PackEnd(&pack);
  if (ok == 0) {
    throw std::runtime_error("Font " + name + ": the glyphs at " + std::to_string(pixelHeight) +
                             " px do not fit in a " + std::to_string(atlasSize) + " px atlas");
  }

  // White pixels with coverage in alpha; stb's rows run top down, ours bottom up.
  std::vector<std::uint8_t> rgba(size * size * 4);
  for (std::size_t y = 0; y < size; ++y) {
    for (std::size_t x = 0; x < size; ++x) {
      const std::size_t dst = ((size - 1 - y) * size + x) * 4;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
      rgba[dst + 3] = coverage[y * size + x];
    }
  }
  atlas.texture_ = std::make_unique<Texture2D>(atlasSize, atlasSize);
  atlas.texture_->SetPixels(std::move(rgba));
  atlas.texture_->SetName(name + " atlas");
  atlas.texture_->SetWrapMode(WrapMode::Clamp);

  const float inv = 1.0f / static_cast<float>(atlasSize);
  for (const stbtt_packedchar& c : packed) {
    Glyph g;
    g.uv = Rect::MinMax(static_cast<float>(c.x0) * inv, 1.0f - static_cast<float>(c.y1) * inv,
                        static_cast<float>(c.x1) * inv, 1.0f - static_cast<float>(c.y0) * inv);
    g.offset = {c.xoff, -c.yoff2};
    g.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
    g.advance = c.xadvance;
    atlas.glyphs_.push_back(g);
  }
  return atlas;
}

const Glyph* FontAtlas::Find(char32_t codePoint) const {
  if (codePoint < kFirst || codePoint > kLast) return nullptr;
  return &glyphs_[codePoint - kFirst];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
         face_->scale;
}

char32_t FontAtlas::NextCodePoint(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

float FontAtlas::MeasureWidth(std::string_view utf8) const {
  float width = 0.0f;
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, at);
    const Glyph* g = Find(cp);
    if (g == nullptr) g = Find(U'?');
    if (previous != 0) width += Kerning(previous, cp);
    width += g->advance;
    previous = cp;
  }
  return width;
}

float FontAtlas::AppendLine(QuadBatch& batch, const Material& material, std::string_view utf8, Vector2 origin,
                            float scale, Color32 color, float z, const Rect* clip) const {
  float x = origin.x;
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, at);
    const Glyph* g = Find(cp);
    if (g == nullptr) g = Find(U'?');
    if (previous != 0) x += Kerning(previous, cp) * scale;
    if (g->size.x > 0.0f && g->size.y > 0.0f) {
      const Rect r(x + g->offset.x * scale, origin.y + g->offset.y * scale, g->size.x * scale, g->size.y * scale);
      batch.AddRect(material, texture_.get(), r, g->uv, color, z, clip);
    }
    x += g->advance * scale;
    previous = cp;
  }
  return x;
}

}  // namespace engine
