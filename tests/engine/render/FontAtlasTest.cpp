// Text: baking a TrueType font into an atlas and laying out a line of it as quads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontAtlas, BakesLatinGlyphsWithMetrics) {
  const FontAtlas font = FontAtlas::Load(kFont, 32.0f);
  EXPECT_GT(font.ascent(), 20.0f);
  EXPECT_LT(font.descent(), 0.0f);
  EXPECT_GT(font.lineHeight(), font.ascent() - font.descent() - 0.01f);
  const Glyph* a = font.Find(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->advance, 10.0f);
  EXPECT_GT(a->size.y, 15.0f);
  EXPECT_NE(font.Find(U'\u00e9'), nullptr);  // é, in Latin-1
  EXPECT_EQ(font.Find(U'\u4e2d'), nullptr);
  // The glyph's pixels are in the atlas: some coverage inside its rectangle.
  const Texture2D& t = font.texture();
  int covered = 0;
  for (int y = static_cast<int>(a->uv.yMin() * t.height()); y < static_cast<int>(a->uv.yMax() * t.height()); ++y)
    for (int x = static_cast<int>(a->uv.xMin() * t.width()); x < static_cast<int>(a->uv.xMax() * t.width()); ++x)
      covered += t.GetPixel(x, y).a > 128 ? 1 : 0;
  EXPECT_GT(covered, 20);
}

TEST(FontAtlas, LaysOutALineAsOneQuadPerVisibleGlyph) {
  const FontAtlas font = FontAtlas::Load(kFont, 24.0f);
  const auto shader = Shader::FromSource("UI", "", "");
  const Material material(*shader);
  QuadBatch batch;
  const float end = font.AppendLine(batch, material, "Go 5\xc3\xa9", {10, 100}, 2.0f, {255, 255, 255, 255});
  EXPECT_EQ(batch.triangleCount(), 8u);  // a quad per glyph; the space has none
  EXPECT_EQ(batch.runs().size(), 1u);
  EXPECT_NEAR(end - 10.0f, font.MeasureWidth("Go 5\xc3\xa9") * 2.0f, 0.5f);
  EXPECT_GT(font.MeasureWidth("AA"), font.MeasureWidth("A"));
  std::size_t at = 0;
  EXPECT_EQ(FontAtlas::NextCodePoint("\xe2\x82\xac", at), U'\u20ac');
  at = 0;
  EXPECT_EQ(FontAtlas::NextCodePoint("\xff", at), U'\ufffd');
}

TEST(FontAtlas, BadFontsAndSizesAreRefused) {
  EXPECT_THROW(FontAtlas::Load("/nonexistent/font.ttf", 16.0f), std::runtime_error);
  EXPECT_THROW(FontAtlas::FromMemory({1, 2, 3, 4}, 16.0f, "junk"), std::runtime_error);
  EXPECT_THROW(FontAtlas::Load(kFont, 400.0f, 64), std::runtime_error);  // does not fit
  EXPECT_THROW(FontAtlas::Load(kFont, 0.0f), std::invalid_argument);
}


// tiny.ttf: four glyphs (.notdef, space, a triangle "A", an upturned triangle "V") and a kern
// pair A-V of -80 units in a 1000-unit em whose ascent to descent spans 1000 units.
TEST(FontAtlas, KerningAndCutFonts) {
  std::ifstream in(RENDER_TEST_DATA "/tiny.ttf", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  const FontAtlas font = FontAtlas::FromMemory(bytes, 50.0f, "tiny.ttf", 512);
  EXPECT_NEAR(font.ascent(), 40.0f, 0.01f);
  EXPECT_NEAR(font.descent(), -10.0f, 0.01f);
  EXPECT_NEAR(font.Kerning(U'A', U'V'), -4.0f, 0.01f);
  EXPECT_EQ(font.Kerning(U'V', U'A'), 0.0f);
  EXPECT_NEAR(font.Find(U'A')->advance, 25.0f, 0.01f);
  EXPECT_NEAR(font.Find(U'A')->size.y, 35.0f, 1.0f);
  // A font cut anywhere either loads or is refused naming the file; it never reads past its end.
  for (std::size_t size = 0; size < bytes.size(); size += 7) {
    try {
      (void)FontAtlas::FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)), 16.0f,
                                  "cut.ttf", 256);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("cut.ttf"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
