// The font list: the content's own, errors of bad lists with their lines, and lazy baking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/uirender/FontLibrary.h"
#include "tests/engine/uirender/UIRenderFixture.h"

namespace engine::test {
namespace {

// An absolute path, so it resolves the same from any list's folder. The bad lists below name it as
// well, so that a missing font is not what stops them.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontLibraryTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests run side by side in separate processes do not
  // share one. Removing it first clears what a run that ended before TearDown left behind.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("orvane-fonts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read as soon as Write returns. Writing the same name again replaces the old
    // text, which the loop over the bad lists relies on.
    std::ofstream(file) << text;
    return file;
  }

  std::filesystem::path folder;
};

TEST_F(FontLibraryTest, TheContentListNamesTheDefaultAndBoldFamilies) {
  FontLibrary& fonts = ContentFonts();
  EXPECT_EQ(fonts.names(), (std::vector<std::string>{"Default", "Bold"}));
  EXPECT_EQ(fonts.defaultName(), "Default");
  const FontFamily& def = fonts.Get("");
  // Comparing addresses, not contents, shows that both names reach one family object.
  EXPECT_EQ(&def, &fonts.Get("Default")) << "the empty name is the default, baked once";
  EXPECT_TRUE(def.hasBold());
  EXPECT_NE(&def.bold(), &def.regular());
  EXPECT_FLOAT_EQ(def.regular().pixelHeight(), 64.0f);
  const FontFamily& bold = fonts.Get("Bold");
  EXPECT_FALSE(bold.hasBold());
  EXPECT_EQ(&bold.bold(), &bold.regular()) << "bold runs of a family without a bold face use the regular one";
}

// Each case is a whole list with one mistake. Lines and columns count from 1 and point at the
// value or key at fault: in "    pixelSize: big" the value starts after four spaces, nine letters,
// a colon and a space, hence 4:16. Where something is absent, as with "regular", the position is
// the start of the map that lacks it, 3:5.
TEST_F(FontLibraryTest, BadListsFailWithTheFileLineColumnAndProblem) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after "<file>:"
  };
  const Case cases[] = {
      {"not a map", "- a\n", "1:1: a font list is a map"},
      {"unknown key", "colours: 1\nfonts:\n  A:\n    regular: " + kSans + "\n",
       "1:1: unknown key \"colours\" (default, fonts)"},
      {"no fonts", "default: A\n", "1:1: \"fonts\" must map font names"},
      {"a font that is no map", "fonts:\n  A: " + kSans + "\n", "2:6: font \"A\" must be a map"},
      {"no regular face", "fonts:\n  A:\n    bold: " + kSans + "\n", "3:5: font \"A\" needs a \"regular\" file"},
      {"a missing file", "fonts:\n  A:\n    regular: /nowhere/Sans.ttf\n",
       "3:14: the regular face of \"A\", /nowhere/Sans.ttf, does not exist"},
      {"an unknown font key", "fonts:\n  A:\n    regular: " + kSans + "\n    italic: x\n",
       "4:5: unknown key \"italic\" of font \"A\" (regular, bold, pixelSize, atlasSize)"},
      {"a size that is no number", "fonts:\n  A:\n    regular: " + kSans + "\n    pixelSize: big\n",
       "4:16: pixelSize must be a number"},
      {"a size that is not positive", "fonts:\n  A:\n    regular: " + kSans + "\n    pixelSize: 0\n",
       "3:5: Font \"A\": pixelSize must be positive"},
      {"a default that is not listed", "default: B\nfonts:\n  A:\n    regular: " + kSans + "\n",
       "1:10: the default font \"B\" is not listed"},
      {"broken YAML", "fonts: [\n", "2:1: flow sequence without a closing bracket"},
      {"cut inside a quoted file name", "fonts:\n  A:\n    regular: \"/usr/sh",
       "3:15: double-quoted scalar without closing quote"},
      {"the same font twice", "fonts:\n  A:\n    regular: " + kSans + "\n  A:\n    regular: " + kSans + "\n",
       "4:3: duplicate key \"A\" (first at line 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = Write("fonts.yaml", c.text);
    try {
      FontLibrary::Load(file);
      // Reached only when Load returns normally, so a list that is accepted by mistake fails its
      // case.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test: 0 on a match, npos otherwise. The message may go on after the expected part.
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":" + c.message, 0), 0u) << e.what();
    }
  }
  try {
    FontLibrary::Load(folder / "absent.yaml");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    // A list that cannot be opened has no line or column, so the whole message is compared here.
    EXPECT_EQ(std::string(e.what()), "Cannot open the font list " + (folder / "absent.yaml").string());
  }
}

TEST_F(FontLibraryTest, FilesResolveAgainstTheListAndBakeOnFirstUse) {
  // The list names plain "Sans.ttf", which lies beside it in the test's folder and not in the
  // working directory, so the font is found only by resolving against the list.
  std::filesystem::create_symlink(kSans, folder / "Sans.ttf");
  // The file exists, so the check for missing faces lets it through at loading; its contents fail
  // only when Get has to bake them.
  Write("not-a-font.ttf", "plain text");
  const std::filesystem::path file =
      Write("fonts.yaml", "fonts:\n  Sans:\n    regular: Sans.ttf\n    pixelSize: 20\n    atlasSize: 256\n"
                          "  Broken:\n    regular: not-a-font.ttf\n");
  FontLibrary fonts = FontLibrary::Load(file);  // loading reads no font
  EXPECT_EQ(fonts.defaultName(), "Sans") << "the first family is the default";
  EXPECT_FLOAT_EQ(fonts.Get("Sans").regular().pixelHeight(), 20.0f);
  EXPECT_THROW(fonts.Get("Broken"), std::runtime_error);
  try {
    // An unlisted name gives std::out_of_range, while a font that cannot be baked gives
    // std::runtime_error, so callers can tell the two apart.
    fonts.Get("Serif");
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(std::string(e.what()), "Font \"Serif\" is not listed in " + file.string() + " (fonts: Sans, Broken)");
  }
}

TEST_F(FontLibraryTest, FamiliesAddedInCodeKeepTheirNamesUnique) {
  FontLibrary fonts;
  fonts.Add(std::make_unique<FontFamily>("Small", FontAtlas::Load(kSans, 12.0f, 256), nullptr));
  // The name is already taken, so Add must throw although this is a new family with its own atlas.
  EXPECT_THROW(fonts.Add(std::make_unique<FontFamily>("Small", FontAtlas::Load(kSans, 12.0f, 256), nullptr)),
               std::invalid_argument);
  // An empty name is refused because Get reads it as a request for the default.
  EXPECT_THROW(fonts.Add(FontLibrary::Source{"", kSans, {}, 12.0f, 256}), std::invalid_argument);
  EXPECT_THROW(fonts.SetDefault("Large"), std::invalid_argument);
  // "Small" is the default although no SetDefault succeeded: the first family added takes that
  // place, and the failed calls above changed nothing about it.
  EXPECT_EQ(&fonts.Get(""), &fonts.Get("Small"));
}

}  // namespace
}  // namespace engine::test
