// Text: where the value goes, and templates filled by SetData.
#include "framework/entities/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "tests/framework/entities/EntityFixture.h"

namespace Orvane::Entities::test {
namespace {

class TextTest : public EntityFixture {
 protected:
  // Puts an engine text component and the framework Text on the same object and keeps the engine
  // one in ui, so a test can check the string on display as well as what Text reports.
  Text& Label() {
    engine::RectTransform& box = UIBox("Label", 0, 0, 100, 20);
    ui = &box.gameObject().AddComponent<engine::Text>();
    return box.gameObject().AddComponent<Text>();
  }
  engine::Text* ui = nullptr;
};

TEST_F(TextTest, TemplateFilledAgainAndAgain) {
  Text& text = Label();
  text.SetText("Level {0}");
  EXPECT_EQ("Level {0}", ui->text());
  text.SetData({5});
  EXPECT_EQ("Level 5", text.GetText());
  text.SetData({6});
  EXPECT_EQ("Level 6", text.GetValue());
  // Filling leaves the template alone: parameter still holds the place, which is why the second
  // SetData could give Level 6 instead of finding a finished Level 5 with nothing to replace.
  EXPECT_EQ("Level {0}", text.parameter);
}

struct FormatCase {
  const char* templateText;
  std::vector<std::string> parameters;
  const char* expected;
};

// In the second row the places are read as index 1, 0, 1, giving b, a, b, so a place may repeat
// and come in any order. The {10} row needs eleven parameters because its two digits must be read
// as one index.
const FormatCase formatCases[] = {
    {"{0} of {1}", {"3", "10"}, "3 of 10"},
    {"{1}{0}{1}", {"a", "b"}, "bab"},
    {"{0}", {"{1}", "x"}, "{1}"},           // a parameter is not read again
    {"{0} and {2}", {"one"}, "one and {2}"},  // no parameter for a place: kept
    {"{x} {} {0", {"zero"}, "{x} {} {0"},    // not places
    {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
    {"", {"a"}, ""},
};

TEST_F(TextTest, PlacesAreReplacedOnceFromLeftToRight) {
  Text& text = Label();
  for (const FormatCase& c : formatCases) {
    text.SetText(c.templateText);
    text.SetData(std::span<const std::string>(c.parameters));
    EXPECT_EQ(c.expected, text.GetValue()) << "template \"" << c.templateText << "\"";
  }
}

TEST_F(TextTest, IntegersInDecimal) {
  Text& text = Label();
  text.SetText("{0}/{1}");
  const int values[] = {-7, 1200};
  text.SetData(std::span<const int>(values));
  EXPECT_EQ("-7/1200", text.GetValue());
}

TEST_F(TextTest, TextMeshWhenThereIsNoUIText) {
  // This object starts with neither kind of text. The mesh added later is still found, so an
  // earlier failed search must not be remembered as final.
  Text& text = Make<Text>("World label");
  EXPECT_EQ("", text.GetValue());
  text.SetValue("ignored");  // nothing to show it on
  auto& mesh = text.gameObject().AddComponent<engine::TextMesh>();
  text.SetValue("+1");
  EXPECT_EQ("+1", mesh.text());
  EXPECT_EQ("+1", text.GetText());
}

}  // namespace
}  // namespace Orvane::Entities::test
