// Text layout with the content's default font: alignment, wrapping, overflow, spacing, sizes,
// faces and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/uirender/FontLibrary.h"
#include "engine/uirender/TextLayout.h"
#include "tests/engine/uirender/UIRenderFixture.h"

namespace engine::test {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A reference into the shared content library, whose families are baked on first use, so the
  // tests do not bake the font again.
  const FontFamily& family = ContentFonts().Get("Default");
  TextLayout layout;
  std::string plain;
  std::vector<TextRun> runs;

  /// Lays `markup` out at `size` in `settings`.
  const TextLayout& Lay(const std::string& markup, int size, const TextLayoutSettings& settings) {
    // Parsing strips the tags from the markup into the plain text and the runs that style it, and
    // the layout is built from both. There is one layout object, so each call overwrites the last
    // result, and references returned earlier then show the new one. Take the numbers you need
    // before calling again.
    TextStyle base;
    base.size = size;
    RichText::Parse(markup, base, plain, runs);
    layout.Build(family, plain, runs, settings);
    return layout;
  }
  static TextLayoutSettings In(const Rect& rect) {
    TextLayoutSettings s;
    s.rect = rect;
    return s;
  }
  /// The advance width of `text` at `size` in the regular face.
  float Width(const std::string& text, int size) const {
    // The face is measured at the height it was baked at and scaled down. At 64 pixels, size 20
    // multiplies by 20 / 64 = 0.3125.
    return family.regular().MeasureWidth(text) * static_cast<float>(size) / family.regular().pixelHeight();
  }
  float LineHeight(int size) const {
    return family.regular().lineHeight() * static_cast<float>(size) / family.regular().pixelHeight();
  }
};

TEST_F(TextLayoutTest, TheBlockSitsWhereTheAlignmentSays) {
  const Rect box(0, 0, 200, 100);
  // The anchors are numbered 0 to 8, three columns by three rows, so the loop visits all nine.
  for (int a = 0; a < 9; ++a) {
    const auto anchor = static_cast<TextAnchor>(a);
    SCOPED_TRACE(a);
    TextLayoutSettings s = In(box);
    s.alignment = anchor;
    const Rect block = Lay("Hi", 20, s).blockRect();
    const float freeX = 200 - block.width, freeY = 100 - block.height;
    // The anchor gives the share of the free space that lies before the block: at the centre 0.5,
    // so half of 200 minus the width is on the left.
    EXPECT_NEAR(block.xMin(), freeX * TextAnchorX(anchor), 1e-3);
    EXPECT_NEAR(block.yMin(), freeY * TextAnchorY(anchor), 1e-3);
    EXPECT_NEAR(block.width, Width("Hi", 20), 1e-3);
    EXPECT_NEAR(block.height, LineHeight(20), 1e-3);
  }
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesInsideLongWordsAndAtLineBreaks) {
  struct Case {
    const char* name;
    const char* text;
    float width;  // of the box, in widths of "aaa aaa"
    HorizontalWrapMode mode;
    std::vector<float> lineWidths;  // in widths of "aaa"
  };
  const float w = Width("aaa aaa", 20), aaa = Width("aaa", 20);
  // A space at a wrap counts for neither line: three words in a box for two give "aaa aaa" and
  // "aaa". In the last case the first word and its spaces end one line at 0.7 of the box unit and
  // both lines measure a bare "aaa". Two line breaks in a row leave an empty line of width 0.
  const Case cases[] = {
      {"two words fit, the third wraps", "aaa aaa aaa", 1.0f, HorizontalWrapMode::Wrap, {w / aaa, 1}},
      {"overflow keeps one line", "aaa aaa aaa", 1.0f, HorizontalWrapMode::Overflow, {Width("aaa aaa aaa", 20) / aaa}},
      {"line breaks always break", "aaa\naaa\n\naaa", 5.0f, HorizontalWrapMode::Overflow, {1, 1, 0, 1}},
      {"spaces at a wrap hang", "aaa    aaa", 0.7f, HorizontalWrapMode::Wrap, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is 500 high, so no line is cut for lack of height and only the width matters.
    TextLayoutSettings s = In(Rect(0, 0, w * c.width, 500));
    s.horizontalOverflow = c.mode;
    const TextLayout& l = Lay(c.text, 20, s);
    ASSERT_EQ(l.lines().size(), c.lineWidths.size());
    for (std::size_t i = 0; i < c.lineWidths.size(); ++i) EXPECT_NEAR(l.lines()[i].width, c.lineWidths[i] * aaa, 0.05) << i;
  }
  // A word wider than the box breaks where it overflows.
  const TextLayout& l = Lay("aaaaaaaa", 20, In(Rect(0, 0, Width("aaa", 20) + 0.5f, 500)));
  ASSERT_EQ(l.lines().size(), 3u);
  EXPECT_EQ(l.lines()[0].glyphCount, 3u);
  EXPECT_EQ(l.lines()[2].glyphCount, 2u);
}

TEST_F(TextLayoutTest, LinesBelowTheBoxAreLeftOutWhenTruncating) {
  const float line = LineHeight(20);
  // Room for two and a half lines. The third would be cut, so it is dropped whole, while the total
  // still counts all five.
  TextLayoutSettings s = In(Rect(0, 0, 500, line * 2.5f));
  s.alignment = TextAnchor::MiddleCenter;
  const TextLayout& l = Lay("1\n2\n3\n4\n5", 20, s);
  EXPECT_EQ(l.lines().size(), 2u);
  EXPECT_EQ(l.totalLineCount(), 5u);
  EXPECT_NEAR(l.blockRect().height, 2 * line, 1e-3) << "the kept lines are what is aligned";
  // The centre of the box is half of 2.5 lines, 1.25. Aligning all five lines before dropping some
  // would put the kept ones elsewhere.
  EXPECT_NEAR(l.blockRect().Center().y, line * 1.25f, 1e-3);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(Lay("1\n2\n3\n4\n5", 20, s).lines().size(), 5u);
  s.verticalOverflow = VerticalWrapMode::Truncate;
  s.rect.height = line * 0.5f;
  EXPECT_TRUE(Lay("1", 20, s).lines().empty()) << "not even one line fits";
  // The mesh of the earlier, longer text must be gone, since the same layout object is built
  // again.
  EXPECT_EQ(layout.mesh(TextLayout::kRegular).vertices.size(), 0u);
}

TEST_F(TextLayoutTest, LineSpacingAndSizesScaleTheLayout) {
  TextLayoutSettings s = In(Rect(0, 0, 500, 500));
  const TextLayout& single = Lay("a\nb", 20, s);
  // Baselines are heights with y growing upwards, so the first line's is the larger. The step is
  // stored as a number because the next Lay overwrites the lines it was read from.
  const float step = single.lines()[0].baseline - single.lines()[1].baseline;
  EXPECT_NEAR(step, LineHeight(20), 1e-3);
  s.lineSpacing = 2.0f;
  const TextLayout& doubled = Lay("a\nb", 20, s);
  EXPECT_NEAR(doubled.lines()[0].baseline - doubled.lines()[1].baseline, 2 * step, 1e-3);

  s.lineSpacing = 1.0f;
  const float small = Lay("Level", 24, s).blockRect().width;
  const float big = Lay("Level", 48, s).blockRect().width;
  EXPECT_NEAR(big, 2 * small, 1e-3);
  // A larger run makes its line taller.
  const TextLayout& mixed = Lay("a<size=40>B</size>", 20, s);
  // The tallest run sets the height of the line, so the size 20 letter beside it adds nothing.
  EXPECT_NEAR(mixed.blockRect().height, LineHeight(40), 1e-3);
}

TEST_F(TextLayoutTest, FacesColoursAndLeaningFollowTheRuns) {
  TextLayoutSettings s = In(Rect(0, 0, 500, 100));
  s.alpha = 0.5f;
  // Each glyph takes four vertices in the mesh of its face. The regular mesh holds x at 0, z at 4
  // and l at 8; y goes to the bold mesh. Italic text uses the regular face too and is slanted by
  // moving its vertices.
  const TextLayout& l = Lay("x<b>y</b><color=#FF000080>z</color> <i>l</i>", 20, s);
  const UIMesh& regular = l.mesh(TextLayout::kRegular);
  const UIMesh& bold = l.mesh(TextLayout::kBold);
  ASSERT_EQ(regular.vertices.size(), 12u) << "x, z and l; the space has no quad";
  ASSERT_EQ(bold.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(regular.vertices[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(regular.vertices[4].color.r, 1.0f);
  EXPECT_FLOAT_EQ(regular.vertices[4].color.g, 0.0f);
  // Hex 80 is 128 of 255, about 0.502, and times the layout's 0.5 that is about 0.251.
  EXPECT_NEAR(regular.vertices[4].color.a, 0.25f, 0.01f) << "the run's alpha times the layout's";
  // The italic "l" leans: its top edge sits right of its bottom edge.
  const UIVertex* italic = &regular.vertices[8];
  // In each quad vertex 0 is the lower left corner and vertex 1 the one above it. Upright glyphs
  // have both at the same x, so a shift between them is the slant.
  EXPECT_GT(italic[1].position.x, italic[0].position.x + 1.0f);
  EXPECT_FLOAT_EQ(regular.vertices[1].position.x, regular.vertices[0].position.x) << "upright x";
}

TEST_F(TextLayoutTest, GlyphsTheFontLacksShowAsQuestionMarks) {
  TextLayoutSettings s = In(Rect(0, 0, 500, 100));
  // Three UTF-8 bytes that form one character, so one question mark is expected, one quad of four
  // vertices, and not one for each byte.
  const float unknown = Lay("\xE4\xB8\xAD", 20, s).blockRect().width;  // U+4E2D
  EXPECT_NEAR(unknown, Width("?", 20), 1e-3);
  EXPECT_EQ(layout.mesh(TextLayout::kRegular).vertices.size(), 4u);
  // Empty text has no lines at all, unlike the empty line between two line breaks, which is kept
  // with width 0.
  EXPECT_TRUE(Lay("", 20, s).lines().empty());
}

}  // namespace
}  // namespace engine::test
