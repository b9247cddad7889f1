/*
 * Lays text out in three passes: characters become items with scaled advances, items are grouped
 * into lines with their metrics, and the lines are placed and written as quads into one mesh per
 * face. The order is fixed, because each pass reads vectors the one before it filled. An item's
 * run number is the key to its style, face and scale in every pass. Kerning values outlive a build
 * and are found again by the address of the face.
 */
#include "engine/uirender/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/FontAtlas.h"
#include "engine/uirender/FontLibrary.h"

namespace engine {
namespace {

// How far italic glyphs lean: x moves by this much per unit of height above the baseline.
constexpr float kItalicShear = 0.2f;

// Rewrites the caller's code point when the face lacks it, so CollectItems stores and kerns the
// character really shown, and Emit later finds the same glyph.
const Glyph& GlyphOf(const FontAtlas& face, char32_t& codePoint) {
  if (const Glyph* g = face.Find(codePoint)) return *g;
  codePoint = U'?';  // a stand-in the atlas always bakes
  return *face.Find(codePoint);
}

}  // namespace

TextLayout::TextLayout() {
  items_.reserve(256);
  lines_.reserve(16);
  lineMetrics_.reserve(16);
  runFaces_.reserve(8);
  runScales_.reserve(8);
  // Room for 128 glyph quads per face: 4 vertices each make 512, and 6 indices each make 768.
  for (UIMesh& m : meshes_) {
    m.vertices.reserve(512);
    m.indices.reserve(768);
  }
}

void TextLayout::Build(const FontFamily& family, std::string_view plain, std::span<const TextRun> runs,
                       const TextLayoutSettings& settings) {
  for (UIMesh& m : meshes_) m.Clear();
  CollectItems(family, plain, runs);
  BreakLines(settings.rect.width, settings.horizontalOverflow == HorizontalWrapMode::Wrap);
  Emit(family, runs, settings);
}

void TextLayout::CollectItems(const FontFamily& family, std::string_view plain, std::span<const TextRun> runs) {
  items_.clear();
  runFaces_.clear();
  runScales_.clear();
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const TextStyle& style = runs[r].style;
    const FontAtlas& face = family.Face(style.bold);
    // Sizes below 1 count as 1. At size 24, a face with a pixelHeight of 48 gets scale 0.5, and an
    // advance of 20 becomes 10.
    const float scale = static_cast<float>(std::max(style.size, 1)) / face.pixelHeight();
    // Face and scale are stored even for a run that yields no items, so that both vectors stay
    // indexed by run number.
    runFaces_.push_back(&face);
    runScales_.push_back(scale);
    // substr throws when the start lies past the end, hence this test; a length reaching past the
    // end is simply cut.
    if (runs[r].begin >= plain.size()) continue;
    const std::string_view text = plain.substr(runs[r].begin, runs[r].length);
    // Zero at the start of a run and after a line break, so no pair is kerned across either. When
    // it is not zero, items_.back() is the left glyph of the pair.
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
      char32_t cp = FontAtlas::NextCodePoint(text, at);
      // Dropping the carriage return makes "\r\n" a single line break.
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        // The break stays in the list as an item without width, so that an empty line can take its
        // metrics from the run the break belongs to.
        items_.push_back({cp, r, 0.0f, false, true});
        previous = 0;
        continue;
      }
      if (cp == U'\t') cp = U' ';
      const Glyph& glyph = GlyphOf(face, cp);
      // Kerning belongs to the pair, so it widens or narrows the first glyph's advance.
      if (previous != 0) items_.back().advance += Kerning(face, previous, cp) * scale;
      items_.push_back({cp, r, glyph.advance * scale, cp == U' ', false});
      previous = cp;
    }
  }
}

float TextLayout::Kerning(const FontAtlas& face, char32_t left, char32_t right) {
  constexpr char32_t kFirst = 32, kLast = 255, kCount = kLast - kFirst + 1;
  if (left < kFirst || left > kLast || right < kFirst || right > kLast) return face.Kerning(left, right);
  KerningTable* table = nullptr;
  for (KerningTable& t : kerning_)
    if (t.face == &face) table = &t;
  if (table == nullptr) {
    table = &kerning_.emplace_back();
    table->face = &face;
    // One table holds 224 × 224 = 50176 values. NaN marks a pair not yet asked for, since 0 is an
    // ordinary kerning result.
    table->pairs.assign(static_cast<std::size_t>(kCount * kCount), std::numeric_limits<float>::quiet_NaN());
  }
  // Row by left character, column by right: for 'A' (65) and 'V' (86) the index is 33 × 224 + 54 =
  // 7446.
  float& k = table->pairs[static_cast<std::size_t>((left - kFirst) * kCount + (right - kFirst))];
  if (std::isnan(k)) k = face.Kerning(left, right);
  return k;
}

void TextLayout::BreakLines(float maxWidth, bool wrap) {
  lines_.clear();
  lineMetrics_.clear();
  const auto n = static_cast<std::uint32_t>(items_.size());
  if (n == 0) return;
  // A small tolerance keeps rounding in the summed advances from wrapping text that just fits: a
  // width of 200 gives a limit of 200.02.
  const float limit = maxWidth + 1e-4f * std::max(1.0f, std::fabs(maxWidth));
  std::uint32_t begin = 0;
  float width = 0.0f;
  std::int64_t lastSpace = -1;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Item& item = items_[i];
    if (item.lineBreak) {
      EndLine(begin, i, i);
      begin = i + 1;
      width = 0.0f;
      lastSpace = -1;
      continue;
    }
    // Spaces do not start a new line, and i > begin leaves at least one item on each wrapped-off
    // piece, so even a box of no width makes progress when a word is split.
    if (wrap && !item.space && i > begin && width + item.advance > limit) {
      if (lastSpace >= static_cast<std::int64_t>(begin)) {
        // Break at the last space: it and any spaces before it hang at the end of the line.
        const auto space = static_cast<std::uint32_t>(lastSpace);
        EndLine(begin, space, begin);
        begin = space + 1;
      } else {
        // A word longer than the line breaks where it overflows.
        EndLine(begin, i, begin);
        begin = i;
      }
      width = 0.0f;
      // Items between the break and i move to the new line and are measured again. With advances
      // of 10 and a width of 50, "aaa bbb" overflows at the second b; the line ends before the
      // space, and the new one starts with width 10 for the first b.
      for (std::uint32_t k = begin; k < i; ++k) width += items_[k].advance;
      lastSpace = -1;
    }
    width += item.advance;
    if (item.space) lastSpace = i;
  }
  // The last line has no break to end it. After a final line break begin equals n, so this adds an
  // empty line that takes the style of that break.
  EndLine(begin, n, n - 1);
}

void TextLayout::EndLine(std::uint32_t begin, std::uint32_t end, std::uint32_t metricsItem) {
  Line line;
  line.firstGlyph = begin;
  // The count keeps trailing spaces while the width below leaves them out, so they do not push
  // centred or right-aligned text aside.
  line.glyphCount = end - begin;
  std::uint32_t visibleEnd = end;
  while (visibleEnd > begin && items_[visibleEnd - 1].space) --visibleEnd;
  for (std::uint32_t k = begin; k < visibleEnd; ++k) line.width += items_[k].advance;

  // The tallest face on the line sets its height; an empty line takes the style it stands in.
  Metrics m;
  bool any = false;
  const auto take = [&](std::uint32_t run) {
    const FontAtlas& face = *runFaces_[run];
    const float s = runScales_[run];
    // The first face replaces the zeros in m instead of being compared with them; later ones only
    // widen the extent. Descent takes the minimum because it is measured upwards from the
    // baseline.
    if (!any) {
      m = {face.ascent() * s, face.descent() * s, face.lineHeight() * s};
      any = true;
      return;
    }
    m.ascent = std::max(m.ascent, face.ascent() * s);
    m.descent = std::min(m.descent, face.descent() * s);
    m.lineHeight = std::max(m.lineHeight, face.lineHeight() * s);
  };
  for (std::uint32_t k = begin; k < end; ++k) take(items_[k].run);
  if (!any) take(items_[std::min<std::uint32_t>(metricsItem, static_cast<std::uint32_t>(items_.size()) - 1)].run);
  lines_.push_back(line);
  lineMetrics_.push_back(m);
}

void TextLayout::Emit(const FontFamily& family, std::span<const TextRun> runs, const TextLayoutSettings& s) {
  // Taken before truncation shortens lines_.
  totalLines_ = lines_.size();
  block_ = Rect(s.rect.Center().x, s.rect.yMax(), 0.0f, 0.0f);
  if (lines_.empty()) return;

  // Slots first: truncation keeps the lines whose slots fit the box, from the top.
  float height = 0.0f;
  std::size_t keep = 0;
  const float limit = s.rect.height + 1e-3f * std::max(1.0f, std::fabs(s.rect.height));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].height = lineMetrics_[i].lineHeight * s.lineSpacing;
    // With slots of 40 in a box 100 high, the third would reach 120 and is dropped along with all
    // that follow. If the first slot is already too tall, nothing is drawn.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && height + lines_[i].height > limit) break;
    height += lines_[i].height;
    keep = i + 1;
  }
  lines_.resize(keep);
  if (keep == 0) return;

  const float ax = TextAnchorX(s.alignment), ay = TextAnchorY(s.alignment);
  // ay is 1 for the top and 0 for the bottom. A block 80 high in a box from 0 to 100 starts at 90
  // when ay is 0.5; a block 140 high starts at 120, overflowing equally at both ends.
  const float top = s.rect.yMax() - (s.rect.height - height) * (1.0f - ay);
  float y = top;
  float xMin = s.rect.xMax(), xMax = s.rect.xMin();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    // The ascent is not multiplied by the line spacing, so extra spacing opens up below a line's
    // glyphs rather than above them.
    line.baseline = y - lineMetrics_[i].ascent;
    line.left = s.rect.xMin() + (s.rect.width - line.width) * ax;
    xMin = std::min(xMin, line.left);
    xMax = std::max(xMax, line.left + line.width);
    y -= line.height;

    float pen = line.left;
    for (std::uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      const Item& item = items_[k];
      const TextStyle& style = runs[item.run].style;
      const FontAtlas& face = *runFaces_[item.run];
      const float scale = runScales_[item.run];
      char32_t cp = item.codePoint;
      const Glyph& g = GlyphOf(face, cp);
      // Blank glyphs such as spaces get no quad but still move the pen below.
      if (g.size.x > 0.0f && g.size.y > 0.0f) {
        Color color = style.color;
        color.a *= s.alpha;
        const float x0 = pen + g.offset.x * scale, y0 = line.baseline + g.offset.y * scale;
        const float x1 = x0 + g.size.x * scale, y1 = y0 + g.size.y * scale;
        // The lean is measured from the baseline, so an edge 10 above it moves right by 2 and one
        // 5 below it moves left by 1.
        const float lean0 = style.italic ? (y0 - line.baseline) * kItalicShear : 0.0f;
        const float lean1 = style.italic ? (y1 - line.baseline) * kItalicShear : 0.0f;
        // Compared by address: in a family without a bold face, bold runs hold the regular atlas
        // and so land in the regular mesh.
        UIMesh& mesh = meshes_[&face == &family.regular() ? kRegular : kBold];
        const std::uint32_t v0 = mesh.AddVertex({x0 + lean0, y0}, {g.uv.xMin(), g.uv.yMin()}, color);
        const std::uint32_t v1 = mesh.AddVertex({x0 + lean1, y1}, {g.uv.xMin(), g.uv.yMax()}, color);
        const std::uint32_t v2 = mesh.AddVertex({x1 + lean1, y1}, {g.uv.xMax(), g.uv.yMax()}, color);
        const std::uint32_t v3 = mesh.AddVertex({x1 + lean0, y0}, {g.uv.xMax(), g.uv.yMin()}, color);
        mesh.AddTriangle(v0, v2, v1);
        mesh.AddTriangle(v0, v3, v2);
      }
      pen += item.advance;
    }
  }
  if (xMax < xMin) xMin = xMax = s.rect.xMin() + s.rect.width * ax;
  block_ = Rect::MinMax(xMin, top - height, xMax, top);
}

}  // namespace engine
