/*
 * Checks that YAML text parses into a tree of typed nodes with source positions, and that bad or
 * oversized text is refused with an error naming file and line. Small generators build the deep,
 * repetitive and alias-heavy inputs, which tables of cases then run through the parser. Nodes are
 * read through the document that was parsed, so the tests keep that document in a local while they
 * use its nodes. The limits on depth, node count and size are tried on both sides of the boundary
 * where that matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"

using engine::ResourceError;
using engine::YamlDocument;
using engine::YamlLimits;
using engine::YamlNode;
using engine::YamlType;
using ::testing::HasSubstr;

namespace {

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// "a:\n  a:\n    a: ..." nested `levels` deep.
std::string DeepBlock(int levels) {
  // DeepBlock(2) gives "a:" and, on the next line, "a:" indented by two spaces. Level n stands on
  // line n, and the innermost key has no value.
  std::string out;
  for (int i = 0; i < levels; ++i) out += std::string(static_cast<std::size_t>(2 * i), ' ') + "a:\n";
  return out;
}

// Each level an anchored list of nine aliases of the level below: 9^levels scalars.
std::string AliasBomb(int levels) {
  // The text grows by one short line per level while its expansion grows ninefold: seven levels
  // stand for 9^7 = 4,782,969 scalars.
  std::string out = "l0: &l0 [x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < levels; ++i) {
    const std::string below = "*l" + std::to_string(i - 1);
    out += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [" + below;
    for (int k = 0; k < 8; ++k) out += ", " + below;
    out += "]\n";
  }
  return out;
}

}  // namespace

TEST(YamlDocument, GivesTypesTextAndMarksOfEveryNode) {
  const YamlDocument doc = YamlDocument::Parse(
      "name: Coin\n"
      "tags: [a, 'b', \"c\"]\n"
      "empty:\n"
      "tilde: ~\n"
      "nested:\n"
      "  value: 3\n",
      "coin.yaml");
  const YamlNode root = doc.root();
  ASSERT_TRUE(root.IsMap());
  EXPECT_EQ(root.size(), 5u);
  EXPECT_EQ(root.KeyAt(0).Scalar(), "name");
  EXPECT_EQ(root.Find("name").Scalar(), "Coin");
  EXPECT_FALSE(root.Find("name").IsQuoted());

  const YamlNode tags = root.Find("tags");
  ASSERT_TRUE(tags.IsSequence());
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[1].Scalar(), "b");
  EXPECT_TRUE(tags[1].IsQuoted());
  // Lines and columns count from 1. The list's mark is its opening bracket at column 7, and a
  // quoted scalar's mark is its opening quote, here column 16.
  EXPECT_EQ(tags.mark().line, 2);
  EXPECT_EQ(tags.mark().column, 7);
  EXPECT_EQ(tags[2].mark().column, 16);

  EXPECT_TRUE(root.Find("empty").IsNull());
  // A key without a value gives a valid node that is null, while a missing key gives an invalid
  // node. Callers can thus tell "empty:" from no key at all.
  EXPECT_TRUE(root.Find("empty").valid());
  EXPECT_TRUE(root.Find("tilde").IsNull());
  EXPECT_FALSE(root.Find("absent").valid());
  EXPECT_EQ(root.Find("nested").Find("value").Scalar(), "3");
  EXPECT_EQ(root.Find("nested").Find("value").mark().line, 6);
  EXPECT_EQ(root.Find("nested").Find("value").fileName(), "coin.yaml");

  EXPECT_EQ(root.Describe(), "a map");
  EXPECT_EQ(tags.Describe(), "a list of 3 items");
  EXPECT_EQ(tags[0].Describe(), "\"a\"");
  EXPECT_EQ(root.Find("empty").Describe(), "nothing");
  // Index 3 equals the size, the first one out of range.
  EXPECT_THROW(tags[3], std::out_of_range);
}

TEST(YamlDocument, EmptyTextIsANullDocumentAndAByteOrderMarkIsSkipped) {
  EXPECT_TRUE(YamlDocument::Parse("", "e.yaml").root().IsNull());
  EXPECT_TRUE(YamlDocument::Parse("# only a comment\n", "e.yaml").root().IsNull());
  // The literal is split after the byte order mark because "a" is a hex digit and would otherwise
  // be read as part of the \xBF escape.
  EXPECT_EQ(YamlDocument::Parse("\xEF\xBB\xBF" "a: 1", "b.yaml").root().Find("a").Scalar(), "1");
}

TEST(YamlDocument, AliasesAreSharedNotCopied) {
  const YamlDocument doc = YamlDocument::Parse("a: &x [1, 2]\nb: *x\n", "a.yaml");
  EXPECT_EQ(doc.root().Find("b")[1].Scalar(), "2");
  EXPECT_EQ(doc.root().Find("b").mark().line, 1);  // the node is the anchored one
  EXPECT_EQ(doc.nodeCount(), 6u);                  // map, 2 keys, list, 2 items
}

TEST(YamlDocument, CountsOnlyRealStructureTowardsTheDepthLimit) {
  // Brackets in quotes, comments and block scalars are text.
  const std::string text = "a: \"" + Repeat("[", 100) + "\"\n" + "b: '" + Repeat("{", 100) + "'\n# " +
                           Repeat("[", 100) + "\nc: |\n  " + Repeat("[", 100) + "\n    " + Repeat("{", 100) +
                           "\nd: x" + Repeat("[", 100) + "\n";
  // The brackets sit in a double-quoted, a single-quoted, a block and a plain scalar and in a
  // comment, 100 or more in each, so counting any of these groups would pass the limit of 64.
  const YamlDocument doc = YamlDocument::Parse(text, "t.yaml");
  EXPECT_EQ(doc.root().Find("c").Scalar().substr(0, 3), "[[[");
  // Exactly at the limit is fine.
  EXPECT_NO_THROW(YamlDocument::Parse(Repeat("[", 64) + Repeat("]", 64), "t.yaml"));
  // 63 nested maps plus the one opened by the last line, indented by 2 * 63 = 126 spaces, make
  // exactly 64 levels.
  EXPECT_NO_THROW(YamlDocument::Parse(DeepBlock(63) + std::string(126, ' ') + "a: 1\n", "t.yaml"));
  EXPECT_THROW(YamlDocument::Parse(Repeat("[", 65) + Repeat("]", 65), "t.yaml"), ResourceError);
}

// Inputs known to break the underlying parser or to cost far more than their size, each kept
// as a regression case. Every one must become a ResourceError naming the file and the line.
TEST(YamlDocument, GuardsAgainstKnownBadInputs) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // part of what()
    int line;
  };
  const Case cases[] = {
      {"a lone comma (once looped forever as a multi-document stream)", ",", "did not find expected node content", 1},
      {"a second document", "a: 1\n---\nb: 2\n", "unexpected content after the document", 2},
      {"10,000 open brackets", Repeat("[", 10'000), "nesting is deeper than 64 levels", 1},
      {"10,000 closed brackets", Repeat("[", 10'000) + Repeat("]", 10'000), "nesting is deeper than 64 levels", 1},
      {"deep flow maps", Repeat("{a: ", 200), "nesting is deeper than 64 levels", 1},
      {"deep block indentation", DeepBlock(200), "nesting is deeper than 64 levels", 65},
      {"deep compact lists", Repeat("- ", 200) + "x\n", "nesting is deeper than 64 levels", 1},
      {"nesting the pre-scan cannot see (a quote inside a plain scalar)",
       "a: b 'c\nd: " + Repeat("[", 70) + Repeat("]", 70) + "\n", "nesting is deeper than 64 levels", 2},
      {"an alias bomb", AliasBomb(7), "aliases expand this document to more than 200000 nodes", 6},
      {"an alias of its own container", "a: &a [*a]\n", "alias refers to a node that contains it", 1},
      {"an alias to nothing", "a: *nope\n", "alias to an unknown anchor", 1},
      {"too many nodes", "[" + Repeat("0,", 200'001) + "0]", "more than 200000 nodes", 1},
      {"over 1 MiB", "a: \"" + std::string(1 << 20, 'x') + "\"", "is 1048581 bytes; YAML files are limited to 1048576 bytes",
       0},
      {"invalid UTF-8", "a: \xFF\n", "invalid UTF-8 (byte 0xFF)", 1},
      {"an overlong UTF-8 sequence", "a: ok\nb: \xC0\xAF\n", "invalid UTF-8 (byte 0xC0)", 2},
      {"an encoded surrogate", "a: \xED\xA0\x80\n", "invalid UTF-8 (byte 0xED)", 1},
      {"a truncated sequence", "a: \xE2\x82", "invalid UTF-8 (byte 0xE2)", 1},
      {"a NUL byte", std::string("a: x\0y", 6), "control character U+0000 is not allowed", 1},
      {"an escape character", "a: \x1B[0m\n", "control character U+001B is not allowed", 1},
      {"a tab in indentation", "a:\n\tb: 1\n", "tab character in indentation; indent with spaces", 2},
      {"a tab after spaces in indentation", "a:\n  \tb: 1\n", "tab character in indentation", 2},
      {"a duplicate key", "a: 1\nb: 2\na: 3\n", "duplicate key \"a\" (first at line 1)", 3},
      {"a list as a key", "? [x]\n: 1\n", "a map key must be a scalar, not a collection", 1},
      {"an unclosed flow list", "a: [1, 2\n", "flow sequence without a closing bracket", 2},
      {"a stray flow end", "{a: 1, b: [x, y}\n", "mismatched flow mapping end", 1},
      {"a bad map value", "a: b: c\n", "invalid nested block mapping on the same line", 1},
  };
  for (const Case& c : cases) {
    try {
      YamlDocument::Parse(c.text, "Prefabs/bad.yaml");
      // ADD_FAILURE records the failure and goes on, so one bad case does not hide the others.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ResourceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
      EXPECT_EQ(e.file(), "Prefabs/bad.yaml") << c.what;
      EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
    } catch (const std::exception& e) {
      // Names the case when the exception has the wrong type; uncaught, it would end the test at
      // that case.
      ADD_FAILURE() << c.what << ": not a ResourceError: " << e.what();
    }
  }
}

// A file cut short inside a quoted value or inside a key of the outermost map is refused, never
// read as the part that is left ("index: \"com.orvane.run" once read as "com.orvane.run ").
TEST(YamlDocument, TruncatedTextIsRefused) {
  const std::string text =
      "data:\n"
      "  index: \"com.orvane.run\"\n"
      "  name: 'Orvane Runner'\n"
      "audio:\n"
      "  sound: {isEnableByDefault: true}\n";
  // The whole text must parse, or the refusals below would prove nothing about the cuts.
  ASSERT_NO_THROW(YamlDocument::Parse(text, "Settings/settings.yaml"));
  std::vector<std::size_t> cuts;
  for (const char* quoted : {"\"com.orvane.run\"", "'Orvane Runner'", "{isEnableByDefault: true}"}) {
    const std::size_t at = text.find(quoted);
    // The cuts run from just after the opening character to just before the closing one, so the
    // value is begun but not finished in each of them. The 16 characters of the first quoted value
    // give 15 cuts.
    for (std::size_t i = at + 1; i < at + std::strlen(quoted); ++i) cuts.push_back(i);
  }
  // These cuts leave "a", "au", "aud" or "audi" as the last line, a key of the outermost map
  // without its colon.
  for (std::size_t i = text.find("audio") + 1; i < text.find("audio:") + 5; ++i) cuts.push_back(i);
  for (const std::size_t cut : cuts) {
    // The newline matters because a line break inside quotes folds to a space, which makes an
    // unfinished value look like text with a trailing blank.
    for (const char* ending : {"", "\n"}) {
      const std::string cutText = text.substr(0, cut) + ending;
      try {
        const YamlDocument doc = YamlDocument::Parse(cutText, "Settings/settings.yaml");
        ADD_FAILURE() << "accepted the text cut at " << cut << ":\n" << cutText;
      } catch (const ResourceError& e) {
        EXPECT_EQ(e.file(), "Settings/settings.yaml");
        EXPECT_GT(e.line(), 0) << e.what();
      }
    }
  }
}

TEST(YamlDocument, TabsAndUnicodeInsideTextAreFine) {
  // Tabs are refused only in indentation: here one is inside a plain scalar and one inside quotes.
  // The UTF-8 text has a two-byte and a four-byte sequence.
  const YamlDocument doc = YamlDocument::Parse("a: x\ty\nb: \"\tz\"\nc: h\xC3\xA9llo \xF0\x9F\x99\x82\n", "t.yaml");
  EXPECT_EQ(doc.root().Find("a").Scalar(), "x\ty");
  EXPECT_EQ(doc.root().Find("c").Scalar(), "h\xC3\xA9llo \xF0\x9F\x99\x82");
}

// Escaped quotes in single-quoted text, runs of them included (the parser alone reads 'a''''b'
// as a'''b and, for a long run, leaks under the sanitizers), on one line and folded over several.
TEST(YamlDocument, SingleQuotedTextKeepsEveryEscapedQuote) {
  struct Case {
    std::string yaml;
    std::string value;
  };
  // Two quotes inside single-quoted text stand for one, so six in a row are the delimiters around
  // two quotes. In folded text a single line break becomes a space, blanks before the break are
  // dropped, and two blank lines become two newlines. Blanks before the closing quote on the same
  // line are kept, and a CRLF break folds like a plain newline.
  const Case cases[] = {
      {"v: 'it''s'\n", "it's"},
      {"v: 'a''''b'\n", "a''b"},
      {"v: ''''''\n", "''"},
      {"v: 'x" + Repeat("''", 40) + "y'\n", "x" + std::string(40, '\'') + "y"},
      {"v: ' it''s\n   a  \n\n  \n   b''  '\n", " it's a\n\nb'  "},
      {"v: 'a''b  \r\n  c'\n", "a'b c"},
      {"v: 'a''b\n  '\n", "a'b "},
      {"v: [ 'x''''y', 'plain' ]\n", "x''y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    const YamlDocument doc = YamlDocument::Parse(c.yaml, "q.yaml");
    const YamlNode v = doc.root().Find("v");
    // The last case holds a list, of which only the first item is compared.
    const YamlNode scalar = v.IsSequence() ? v[0] : v;
    EXPECT_EQ(scalar.Scalar(), c.value);
    EXPECT_TRUE(scalar.IsQuoted());
  }
  // Map keys follow the same quoting rule as values.
  const YamlDocument key = YamlDocument::Parse("'k''s': 1\n", "q.yaml");
  EXPECT_EQ(key.root().KeyAt(0).Scalar(), "k's");
}

TEST(YamlDocument, LimitsCanBeTightened) {
  YamlLimits limits;
  limits.maxDepth = 2;
  limits.maxNodes = 5;
  // Two lists and one scalar make depth 2 and three nodes, within both limits.
  EXPECT_NO_THROW(YamlDocument::Parse("[[1]]", "t.yaml", limits));
  // Three levels but only four nodes, so the depth limit alone is exceeded.
  EXPECT_THAT([&] { YamlDocument::Parse("[[[1]]]", "t.yaml", limits); },
              ::testing::ThrowsMessage<ResourceError>(HasSubstr("deeper than 2 levels")));
  // The list itself counts as a node, so five items make six.
  EXPECT_THAT([&] { YamlDocument::Parse("[1, 2, 3, 4, 5]", "t.yaml", limits); },
              ::testing::ThrowsMessage<ResourceError>(HasSubstr("more than 5 nodes")));
}
