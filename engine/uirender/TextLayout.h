#pragma once
// engine::TextLayout — places the glyphs of styled text runs in a rectangle: lines broken at
// the rectangle's width (at spaces, or inside a word too long for a line) or only at line
// breaks, lines that do not fit below the rectangle left out or kept, the block aligned by a
// TextAnchor, and line heights multiplied by a spacing factor.
//
// Sizes are the runs' sizes in the rectangle's units; a face baked at P pixels is scaled by
// size / P, so a size is the height from the lowest descender to the highest ascender. Bold runs
// use the family's bold face; italic runs lean their glyphs. The result is one mesh per face, in
// the rectangle's space, each to be drawn with that face's atlas texture. A layout is meant to
// be kept and rebuilt, so that it reuses its storage.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class FontAtlas;
class FontFamily;

struct TextLayoutSettings {
  Rect rect;                                                  ///< the box, in the text's units
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;                                   ///< multiplies each line's height
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float alpha = 1.0f;                                         ///< multiplies the runs' alpha
};

class TextLayout {
 public:
  enum Face : std::uint8_t { kRegular = 0, kBold = 1 };

  struct Line {
    std::uint32_t firstGlyph = 0;  ///< into the laid-out glyphs, before dropping blank ones
    std::uint32_t glyphCount = 0;
    float width = 0.0f;            ///< advance width without trailing spaces
    float baseline = 0.0f;         ///< y of the baseline in the rectangle's space
    float left = 0.0f;             ///< x where the line starts
    float height = 0.0f;           ///< the line's slot: line height times spacing
  };

  TextLayout();

  /// Replaces the meshes with `plain` laid out in the styles of `runs` (byte ranges of `plain`,
  /// as Text::GetRuns gives them). Text outside every run is not drawn.
  void Build(const FontFamily& family, std::string_view plain, std::span<const TextRun> runs,
             const TextLayoutSettings& settings);

  /// The glyph quads of one face.
  const UIMesh& mesh(Face face) const { return meshes_[face]; }
  /// The lines drawn, top to bottom.
  const std::vector<Line>& lines() const { return lines_; }
  /// Lines the text had before truncation.
  std::size_t totalLineCount() const { return totalLines_; }
  /// The laid-out block: the lines' slots, from the widest line's left to its right.
  const Rect& blockRect() const { return block_; }

 private:
  struct Item {
    char32_t codePoint = 0;
    std::uint32_t run = 0;
    float advance = 0.0f;  // scaled, kerning with the next glyph included
    bool space = false;
    bool lineBreak = false;
  };
  struct Metrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
  };

  // Kerning of Latin-1 pairs, looked up in the font once and then kept: asking the font costs
  // two glyph searches a pair, and texts are laid out every frame.
  struct KerningTable {
    const FontAtlas* face = nullptr;
    std::vector<float> pairs;  // NaN until looked up
  };
  float Kerning(const FontAtlas& face, char32_t left, char32_t right);

  void CollectItems(const FontFamily& family, std::string_view plain, std::span<const TextRun> runs);
  void BreakLines(float maxWidth, bool wrap);
  void EndLine(std::uint32_t begin, std::uint32_t end, std::uint32_t metricsItem);
  void Emit(const FontFamily& family, std::span<const TextRun> runs, const TextLayoutSettings& settings);

  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<Metrics> lineMetrics_;
  std::vector<const FontAtlas*> runFaces_;
  std::vector<float> runScales_;
  std::vector<KerningTable> kerning_;
  std::size_t totalLines_ = 0;
  Rect block_;
  UIMesh meshes_[2];
};

}  // namespace engine
