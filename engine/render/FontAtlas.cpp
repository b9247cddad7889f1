/*
 * Bakes the glyphs of a font into one texture and lays out text lines from them. Load reads the
 * file and hands its bytes to FromMemory, which sizes the face, renders each glyph, packs the
 * rectangles and then copies the coverage into the atlas, recording one Glyph per code point.
 * MeasureWidth and AppendLine walk the text the same way, through NextCodePoint, Find and Kerning,
 * so a change to the advance rules in one must be made in the other. The FreeType face stays open
 * after baking because Kerning still queries it.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/render/QuadBatch.h"

namespace engine {
namespace {

constexpr char32_t kFirst = 32;
constexpr char32_t kLast = 255;
constexpr int kPadding = 1;  // empty pixels between glyphs, so that filtering does not bleed
// FreeType sizes some tables from the file's own fields before checking them against the file;
// no allocation for a font may be larger than this (a damaged file is then an error, not a
// gigabyte request).
constexpr long kMaxAllocation = 64L << 20;

void* BoundedAlloc(FT_Memory, long size) {
  // Null is how FreeType learns that memory ran out, so an oversized request surfaces as an error
  // code from the FreeType call.
  return size > 0 && size <= kMaxAllocation ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
}
void BoundedFree(FT_Memory, void* block) { std::free(block); }
void* BoundedRealloc(FT_Memory, long, long size, void* block) {
  // Refusing before realloc runs leaves the old block valid and still owned by FreeType.
  return size > 0 && size <= kMaxAllocation ? std::realloc(block, static_cast<std::size_t>(size)) : nullptr;
}

}  // namespace

// The font as FreeType reads it; the face points into `ttf`.
struct FontAtlas::Face {
  // FreeType reads from this buffer without copying it, so it must not be resized or freed while
  // the face is open.
  std::vector<std::uint8_t> ttf;
  // The library keeps a pointer to this record, which is why Face cannot be copied and sits behind
  // a unique_ptr: moving a FontAtlas leaves its address unchanged.
  FT_MemoryRec_ memory{nullptr, &BoundedAlloc, &BoundedFree, &BoundedRealloc};
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float scale = 1.0f;  // pixels per font unit

  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    // The face goes before the library that owns it. Both checks matter when loading stopped
    // halfway.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_Library(library);  // the memory record is ours
  }
};

// These are defined here because unique_ptr needs the complete Face type to destroy it.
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
  if (pixelHeight <= 0.0f || pixelHeight > 1024.0f || atlasSize < 16 || atlasSize > 4096) {
    throw std::invalid_argument("Font " + name + ": bad pixel height or atlas size");
  }
  FontAtlas atlas;
  atlas.name_ = name;
  atlas.pixelHeight_ = pixelHeight;
  atlas.face_ = std::make_unique<Face>();
  Face& face = *atlas.face_;
  // The bytes must reach their final place before FreeType is given a pointer to them. If a later
  // step throws, the local atlas releases everything opened so far.
  face.ttf = std::move(ttf);
  if (FT_New_Library(&face.memory, &face.library) != 0)
    throw std::runtime_error("Font " + name + ": FreeType cannot start");
  // FT_New_Library starts without modules; with no font drivers added, no font could be opened.
  FT_Add_Default_Modules(face.library);
  const auto notAFont = [&] { return std::runtime_error("The file " + name + " is not a TrueType font"); };
  if (face.ttf.empty() ||
      FT_New_Memory_Face(face.library, face.ttf.data(), static_cast<FT_Long>(face.ttf.size()), 0, &face.face) != 0 ||
      !FT_IS_SCALABLE(face.face)) {
    throw notAFont();
  }
  FT_Face f = face.face;
  // The pixel height spans ascent to descent, as the text layout expects.
  const int span = f->ascender - f->descender;
  if (span <= 0) throw std::runtime_error("Font " + name + ": its ascent and descent leave no height");
  face.scale = pixelHeight / static_cast<float>(span);
  FT_Size_RequestRec request{};
  // REAL_DIM makes FreeType scale by ascender minus descender too, so rendered bitmaps agree with
  // face.scale.
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  // FreeType takes the height in 1/64 pixel, so 24 px becomes 1536.
  request.height = static_cast<FT_Long>(pixelHeight * 64.0f);
  if (FT_Request_Size(f, &request) != 0)
    throw std::runtime_error("Font " + name + ": cannot be set to " + std::to_string(pixelHeight) + " px");
  atlas.ascent_ = static_cast<float>(f->ascender) * face.scale;
  atlas.descent_ = static_cast<float>(f->descender) * face.scale;
  // Lines are never set closer than the span, even when the font states a smaller height.
  atlas.lineHeight_ = static_cast<float>(std::max<int>(f->height, span)) * face.scale;

  // Render every glyph, then pack the rectangles, then copy the pixels into place.
  struct Rendered {
    std::vector<std::uint8_t> coverage;
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0.0f;
  };
  std::vector<Rendered> rendered(kLast - kFirst + 1);
  std::vector<stbrp_rect> rects(rendered.size());
  for (char32_t cp = kFirst; cp <= kLast; ++cp) {
    Rendered& r = rendered[cp - kFirst];
    if (FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0 || f->glyph->format != FT_GLYPH_FORMAT_BITMAP ||
        f->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
      throw std::runtime_error("Font " + name + ": glyph U+" + std::to_string(static_cast<unsigned>(cp)) +
                               " cannot be drawn");
    }
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    r.width = static_cast<int>(bitmap.width);
    r.rows = static_cast<int>(bitmap.rows);
    r.left = f->glyph->bitmap_left;
    r.top = f->glyph->bitmap_top;
    // The linear advance is unhinted and in 16.16 fixed point, so fractions of a pixel survive:
    // 425984 becomes 6.5.
    r.advance = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.0f;
    if (r.width + kPadding > atlasSize || r.rows + kPadding > atlasSize) {
      throw std::runtime_error("Font " + name + ": the glyphs at " + std::to_string(pixelHeight) +
                               " px do not fit in a " + std::to_string(atlasSize) + " px atlas");
    }
    r.coverage.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.rows));
    for (int y = 0; y < r.rows; ++y) {
      // Rows are pitch bytes apart, which can differ from the width, so they are copied one by one
      // into a tight buffer.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      std::copy_n(row, r.width, r.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width));
    }
    rects[cp - kFirst].id = static_cast<int>(cp - kFirst);
    // The padding is reserved on the right and lower side only; the uv rectangle below leaves it
    // out.
    rects[cp - kFirst].w = r.width + kPadding;
    rects[cp - kFirst].h = r.rows + kPadding;
  }
  // One node per pixel of width lets the packer work without rounding widths up.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(atlasSize));
  stbrp_context pack;
  stbrp_init_target(&pack, atlasSize, atlasSize, nodes.data(), static_cast<int>(nodes.size()));
  if (stbrp_pack_rects(&pack, rects.data(), static_cast<int>(rects.size())) == 0) {
    throw std::runtime_error("Font " + name + ": the glyphs at " + std::to_string(pixelHeight) +
                             " px do not fit in a " + std::to_string(atlasSize) + " px atlas");
  }

  // White pixels with coverage in alpha; glyph rows run top down, the texture's bottom up.
  const auto size = static_cast<std::size_t>(atlasSize);
  std::vector<std::uint8_t> rgba(size * size * 4);
  // Alpha stays 0 here, so gaps are transparent white and filtering at glyph edges does not pull
  // in a dark colour.
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  const float inv = 1.0f / static_cast<float>(atlasSize);
  // Glyphs are appended in the order of rects, which the packer restores to code point order; Find
  // depends on that order.
  for (const stbrp_rect& rect : rects) {
    const Rendered& r = rendered[static_cast<std::size_t>(rect.id)];
    for (int y = 0; y < r.rows; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const std::size_t ay = static_cast<std::size_t>(rect.y + y), ax = static_cast<std::size_t>(rect.x + x);
        rgba[((size - 1 - ay) * size + ax) * 4 + 3] =
            r.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)];
      }
    }
    Glyph g;
    // v is flipped to match the rows above: in a 512 px atlas, a glyph 10 rows high at rect.y = 0
    // spans v from about 0.98 to 1.
    g.uv = Rect::MinMax(static_cast<float>(rect.x) * inv, 1.0f - static_cast<float>(rect.y + r.rows) * inv,
                        static_cast<float>(rect.x + r.width) * inv, 1.0f - static_cast<float>(rect.y) * inv);
    // top counts upwards from the baseline to the bitmap's upper edge. With top 8 and 11 rows, the
    // quad starts 3 px below the baseline.
    g.offset = {static_cast<float>(r.left), static_cast<float>(r.top - r.rows)};
    g.size = {static_cast<float>(r.width), static_cast<float>(r.rows)};
    g.advance = r.advance;
    atlas.glyphs_.push_back(g);
  }
  atlas.texture_ = std::make_unique<Texture2D>(atlasSize, atlasSize);
  atlas.texture_->SetPixels(std::move(rgba));
  atlas.texture_->SetName(name + " atlas");
  atlas.texture_->SetWrapMode(WrapMode::Clamp);
  return atlas;
}

const Glyph* FontAtlas::Find(char32_t codePoint) const {
  if (codePoint < kFirst || codePoint > kLast) return nullptr;
  return &glyphs_[codePoint - kFirst];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  FT_Face f = face_->face;
  if (!FT_HAS_KERNING(f)) return 0.0f;
  FT_Vector delta{};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNSCALED, &delta) != 0)
    return 0.0f;
  // Unscaled kerning is in font units, so the baking scale turns it into pixels at the baked size.
  return static_cast<float>(delta.x) * face_->scale;
}

char32_t FontAtlas::NextCodePoint(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // The caller must ensure at < s.size(). At least one byte is consumed on each call, so loops
  // over a string end.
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
    // A stray continuation byte or an invalid lead byte is skipped alone.
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so an ASCII letter after a cut-off sequence is still
    // decoded by the next call.
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is é.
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
    // The question mark is in the baked range, so g cannot be null after this.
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
    // Glyphs without pixels, such as the space, add no quad but still move the pen.
    if (g->size.x > 0.0f && g->size.y > 0.0f) {
      const Rect r(x + g->offset.x * scale, origin.y + g->offset.y * scale, g->size.x * scale, g->size.y * scale);
      batch.AddRect(material, texture_.get(), r, g->uv, color, z, clip);
    }
    // Metrics are in baked pixels, so advance, offset, size and kerning are each multiplied by
    // scale; origin is already in the caller's units.
    x += g->advance * scale;
    previous = cp;
  }
  return x;
}

}  // namespace engine
