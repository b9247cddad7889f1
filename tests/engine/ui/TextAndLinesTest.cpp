// Rich-text runs of texts and text meshes; line renderer data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine {
namespace {

// Runs written as "text|b|i|size|#rrggbb" pieces, for compact expectations.
std::vector<std::string> Describe(const std::string& plain, const std::vector<TextRun>& runs) {
  std::vector<std::string> out;
  for (const TextRun& r : runs) {
    // Eight-bit channels make colours comparable as exact text.
    const Color32 c = Color32::From(r.style.color);
    // Room for '#', six digits and the terminating zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
    // A run's begin and length count in the plain text, after the tags are gone, so a wrong offset
    // shows up as wrong text.
    out.push_back(plain.substr(r.begin, r.length) + "|" + (r.style.bold ? "b" : "-") + "|" + (r.style.italic ? "i" : "-") +
                  "|" + std::to_string(r.style.size) + "|" + hex);
  }
  return out;
}

struct MarkupCase {
  const char* source;
  const char* plain;
  // In text order; a source without visible text has no runs at all, not an empty one.
  std::vector<std::string> runs;
};

TEST(RichTextParse, TagsBecomeStyledRunsAndEverythingElseStaysText) {
  const MarkupCase cases[] = {
      {"Level 5", "Level 5", {"Level 5|-|-|14|#ffffff"}},
      {"", "", {}},
      {"Pool of type <b>Coin</b> is not found.", "Pool of type Coin is not found.",
       {"Pool of type |-|-|14|#ffffff", "Coin|b|-|14|#ffffff", " is not found.|-|-|14|#ffffff"}},
      {"<color=#ff0000>red <i>and italic</i></color>", "red and italic",
       {"red |-|-|14|#ff0000", "and italic|-|i|14|#ff0000"}},
      {"<size=30><color=yellow>BIG</color></size>!", "BIG!", {"BIG|-|-|30|#ffff00", "!|-|-|14|#ffffff"}},
      {"<color=\"lime\">ok</color>", "ok", {"ok|-|-|14|#00ff00"}},
      {"<b></b>x", "x", {"x|-|-|14|#ffffff"}},
      // Not markup: unknown tags, missing partners, bad values, a bare '<'.
      {"a <u>b</u>", "a <u>b</u>", {"a <u>b</u>|-|-|14|#ffffff"}},
      {"<b>open", "<b>open", {"<b>open|-|-|14|#ffffff"}},
      {"close</b>", "close</b>", {"close</b>|-|-|14|#ffffff"}},
      {"<size=0>x</size>", "<size=0>x</size>", {"<size=0>x</size>|-|-|14|#ffffff"}},
      {"<color=#12>x</color>", "<color=#12>x</color>", {"<color=#12>x</color>|-|-|14|#ffffff"}},
      {"3 < 4", "3 < 4", {"3 < 4|-|-|14|#ffffff"}},
      // Crossed tags: the inner one that crosses stays text.
      {"<b><i>x</b>y</i>", "<i>xy</i>", {"<i>x|b|-|14|#ffffff", "y</i>|-|-|14|#ffffff"}},
  };
  // Text outside all tags falls back to this style, hence the recurring "-|-|14|#ffffff".
  const TextStyle base{Color::White(), 14, false, false};
  for (const MarkupCase& c : cases) {
    std::string plain;
    std::vector<TextRun> runs;
    // In the crossed case </b> closes <b> first. That leaves <i> inside and </i> outside, so
    // neither finds its partner: "<i>x" is bold text and "y</i>" is plain.
    RichText::Parse(c.source, base, plain, runs);
    EXPECT_EQ(c.plain, plain) << c.source;
    EXPECT_EQ(c.runs, Describe(plain, runs)) << c.source;
  }
}

class TextData : public test::UIFixture {};

TEST_F(TextData, TextsGiveTheirRunsInTheirOwnStyle) {
  Text& text = Box("Label", 0, 0, 300, 50).gameObject().AddComponent<Text>();
  text.SetText("Score <b>12</b>");
  text.SetFontSize(40);
  text.SetFontStyle(FontStyle::Italic);
  text.SetColor(Color::Red());
  std::string plain;
  std::vector<TextRun> runs;
  text.GetRuns(plain, runs);
  // Tags add to the text's own style: the <b> run is bold and still italic, 40 high and red.
  EXPECT_EQ((std::vector<std::string>{"Score |-|i|40|#ff0000", "12|b|i|40|#ff0000"}), Describe(plain, runs));

  text.SetRichText(false);
  text.GetRuns(plain, runs);
  // With rich text off the tags stay visible in a single run. The output variables are reused, so
  // GetRuns must replace what they held.
  EXPECT_EQ((std::vector<std::string>{"Score <b>12</b>|-|i|40|#ff0000"}), Describe(plain, runs));
  EXPECT_THROW(text.SetFontSize(0), std::invalid_argument);
  EXPECT_TRUE(text.raycastTarget());

  TextMesh& mesh = world.CreateObject("Floating").AddComponent<TextMesh>();
  mesh.SetText("<color=green>+1</color>");
  mesh.GetRuns(plain, runs);
  // The mesh's font size was never set and passes through as 0, though Text refuses that value.
  // The name green means #008000; full green is lime.
  EXPECT_EQ((std::vector<std::string>{"+1|-|-|0|#008000"}), Describe(plain, runs));
  const std::uint32_t v = mesh.version();
  mesh.SetText("<color=green>+1</color>");
  // Setting an equal text is no change and leaves the count alone.
  EXPECT_EQ(v, mesh.version());
  mesh.SetAnchor(TextAnchor::LowerRight);
  // Anchors map to fractions of the text's box: x from 0 at the left to 1 at the right, y from 0
  // at the bottom to 1 at the top.
  EXPECT_EQ(1.0f, TextAnchorX(mesh.anchor()));
  EXPECT_EQ(0.0f, TextAnchorY(mesh.anchor()));
  EXPECT_EQ(0.5f, TextAnchorX(TextAnchor::MiddleCenter));
  EXPECT_EQ(1.0f, TextAnchorY(TextAnchor::UpperLeft));
}

TEST(LineData, PointsWidthsAndColours) {
  World world;
  LineRenderer& line = world.CreateObject("Line").AddComponent<LineRenderer>();
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(3, line.positionCount());
  // The last valid index; one further throws instead of growing the line.
  line.SetPosition(2, {2, 2, 0});
  EXPECT_EQ(Vector3(2, 2, 0), line.GetPosition(2));
  EXPECT_THROW(line.GetPosition(3), std::out_of_range);
  EXPECT_THROW(line.SetPositionCount(-1), std::invalid_argument);
  line.SetPositionCount(4);
  // Growing fills the new points with zero.
  EXPECT_EQ(Vector3(0, 0, 0), line.GetPosition(3));

  line.SetStartWidth(2.0f);
  line.SetEndWidth(0.0f);
  line.SetWidthMultiplier(0.5f);
  // Halfway between 2 and 0 the width is 1, and the multiplier halves it.
  EXPECT_FLOAT_EQ(0.5f, line.WidthAt(0.5f));
  line.SetStartColor(Color::White().WithAlpha(1.0f));
  line.SetEndColor(Color::White().WithAlpha(0.0f));
  // Three quarters of the way from alpha 1 to 0 leaves 0.25.
  EXPECT_FLOAT_EQ(0.25f, line.ColorAt(0.75f).a);
}

}  // namespace
}  // namespace engine
