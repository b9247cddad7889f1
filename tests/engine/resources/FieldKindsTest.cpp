// Field kinds read through LoadFields (records outside templates), and the dump.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/resources/RecordFields.h"
#include "engine/resources/ResourceError.h"
#include "tests/engine/resources/TestComponents.h"

using engine::LoadFields;
using engine::LoadOptions;
using engine::ResourceError;
using engine::UnknownFields;
using engine::YamlDocument;
using ::testing::HasSubstr;

namespace {

// LoadFields and DumpFields both follow VisitFields. The order of its calls is the order of the
// fields in the dump and in the "known:" list of the unknown-field error, so adding, renaming or
// moving a field here also means changing the expected texts in SaysWhatWasExpected and
// DumpWritesReadableYaml.
struct Numbers {
  int i = 0;
  unsigned char byte = 0;
  long long wide = 0;
  unsigned long long uwide = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  restest::Shape shape = restest::Shape::Box;
  // Starts as opaque black without an initializer; the dump test relies on that and expects [0, 0,
  // 0, 1] for a colour nobody set.
  engine::Color color;
  std::vector<bool> flags;
  static void VisitFields(engine::FieldVisitor& v, Numbers& n) {
    v.Field("i", n.i);
    v.Field("byte", n.byte);
    v.Field("wide", n.wide);
    v.Field("uwide", n.uwide);
    v.Field("f", n.f);
    v.Field("d", n.d);
    v.Field("b", n.b);
    v.Field("shape", n.shape);
    v.Field("color", n.color);
    v.Field("flags", n.flags);
  }
};

// A record with an object reference and nothing else. Its path could only be looked up in a
// hierarchy, which LoadFields is not given.
struct WithReference {
  engine::ObjectRef target;
  static void VisitFields(engine::FieldVisitor& v, WithReference& r) { v.Field("target", r.target); }
};

// Loads `yaml` into a fresh Numbers; the ResourceError message, or "" when it loads.
std::string LoadError(const std::string& yaml, Numbers& out, const LoadOptions& options = {}) {
  // Both parsing and loading sit in the try, so a ResourceError from either becomes the result,
  // while another exception type escapes and fails the test. `out` is not reset here: fields whose
  // keys are missing keep what the caller put in, which several tests use.
  try {
    const YamlDocument doc = YamlDocument::Parse(yaml, "Settings/numbers.yaml");
    LoadFields(doc.root(), out, options, "numbers");
  } catch (const ResourceError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(FieldKinds, ReadsEveryScalarSpelling) {
  struct Case {
    const char* yaml;
    bool (*check)(const Numbers&);
  };
  // The integer cases sit mostly on the limits of their types, and ~0ull is the largest unsigned
  // long long. 0x1F is 16 + 15 = 31, and the last byte of '#FF000080' is 0x80 = 128, so alpha is
  // 128/255. A three-number colour gets alpha 1, and ~ stands for an empty list.
  const Case cases[] = {
      {"i: -2147483648", [](const Numbers& n) { return n.i == std::numeric_limits<int>::min(); }},
      {"i: 2147483647", [](const Numbers& n) { return n.i == std::numeric_limits<int>::max(); }},
      {"i: +12", [](const Numbers& n) { return n.i == 12; }},
      {"i: 0x1F", [](const Numbers& n) { return n.i == 31; }},
      {"i: '7'", [](const Numbers& n) { return n.i == 7; }},  // quoted numbers read as numbers
      {"byte: 255", [](const Numbers& n) { return n.byte == 255; }},
      {"wide: -9223372036854775808", [](const Numbers& n) { return n.wide == std::numeric_limits<long long>::min(); }},
      {"uwide: 18446744073709551615", [](const Numbers& n) { return n.uwide == ~0ull; }},
      {"f: 1.5", [](const Numbers& n) { return n.f == 1.5f; }},
      {"f: -.5", [](const Numbers& n) { return n.f == -0.5f; }},
      {"f: +2", [](const Numbers& n) { return n.f == 2.0f; }},
      {"f: 1e3", [](const Numbers& n) { return n.f == 1000.0f; }},
      {"d: 0.1", [](const Numbers& n) { return n.d == 0.1; }},
      {"b: true", [](const Numbers& n) { return n.b; }},
      {"b: TRUE", [](const Numbers& n) { return n.b; }},
      {"b: Yes", [](const Numbers& n) { return n.b; }},
      {"b: on", [](const Numbers& n) { return n.b; }},
      {"b: oN", [](const Numbers& n) { return n.b; }},
      {"shape: capsule", [](const Numbers& n) { return n.shape == restest::Shape::Capsule; }},
      {"shape: SPHERE", [](const Numbers& n) { return n.shape == restest::Shape::Sphere; }},
      {"color: '#FF000080'",
       [](const Numbers& n) { return n.color.r == 1.0f && n.color.g == 0.0f && n.color.a == 128.0f / 255.0f; }},
      {"color: [0.5, 0.25, 1]", [](const Numbers& n) { return n.color == engine::Color(0.5f, 0.25f, 1.0f, 1.0f); }},
      {"color: [0, 0, 0, 0]", [](const Numbers& n) { return n.color == engine::Color::Clear(); }},
      {"flags: [yes, no, off, On]",
       [](const Numbers& n) { return n.flags == std::vector<bool>{true, false, false, true}; }},
      {"flags: ~", [](const Numbers& n) { return n.flags.empty(); }},
  };
  for (const Case& c : cases) {
    Numbers n;
    n.b = false;
    // One element is there beforehand so that "flags: ~" has something to clear; a load that
    // skipped the null would leave it and fail the check.
    n.flags = {true};
    EXPECT_EQ(LoadError(c.yaml, n), "") << c.yaml;
    EXPECT_TRUE(c.check(n)) << c.yaml;
  }
  for (const char* no : {"b: false", "b: No", "b: OFF"}) {
    Numbers n;
    // False is also the default, so start from true; otherwise a load that ignored the key would
    // pass.
    n.b = true;
    EXPECT_EQ(LoadError(no, n), "") << no;
    EXPECT_FALSE(n.b) << no;
  }
}

// The same record goes through all three loads. The refused "y" comes first, under default
// options; then Y turns the field on and n turns it off, so both later checks see a real change.
TEST(FieldKinds, SingleLetterBooleansOnlyWhenAskedFor) {
  Numbers n;
  EXPECT_THAT(LoadError("b: y", n), HasSubstr("expected true or false, got \"y\""));
  LoadOptions options;
  options.singleLetterBooleans = true;
  EXPECT_EQ(LoadError("b: Y", n, options), "");
  EXPECT_TRUE(n.b);
  EXPECT_EQ(LoadError("b: n", n, options), "");
  EXPECT_FALSE(n.b);
}

TEST(FieldKinds, SaysWhatWasExpected) {
  struct Case {
    const char* yaml;
    const char* message;
  };
  const Case cases[] = {
      {"i: 1.5", "Settings/numbers.yaml:1: field \"numbers.i\": expected an integer, got \"1.5\""},
      {"i: 2147483648",
       "Settings/numbers.yaml:1: field \"numbers.i\": expected an integer from -2147483648 to 2147483647, got "
       "\"2147483648\""},
      {"byte: 256", "Settings/numbers.yaml:1: field \"numbers.byte\": expected an integer from 0 to 255, got \"256\""},
      {"byte: -1", "Settings/numbers.yaml:1: field \"numbers.byte\": expected an integer from 0 to 255, got \"-1\""},
      {"i: [1]", "Settings/numbers.yaml:1: field \"numbers.i\": expected an integer, got a list of 1 item"},
      {"f: inf", "Settings/numbers.yaml:1: field \"numbers.f\": expected a number, got \"inf\""},
      {"f: .nan", "Settings/numbers.yaml:1: field \"numbers.f\": expected a number, got \".nan\""},
      {"f: 1e999", "Settings/numbers.yaml:1: field \"numbers.f\": expected a number within float range, got \"1e999\""},
      {"f: +-1", "Settings/numbers.yaml:1: field \"numbers.f\": expected a number, got \"+-1\""},
      {"f: 1.5m", "Settings/numbers.yaml:1: field \"numbers.f\": expected a number, got \"1.5m\""},
      {"b: 1", "Settings/numbers.yaml:1: field \"numbers.b\": expected true or false, got \"1\""},
      {"\n\nshape: cube",
       "Settings/numbers.yaml:3: field \"numbers.shape\": expected one of Box, Sphere or Capsule, got \"cube\""},
      {"color: red",
       "Settings/numbers.yaml:1: field \"numbers.color\": expected a colour ([r, g, b], [r, g, b, a] or "
       "\"#RRGGBB[AA]\"), got \"red\""},
      {"color: '#FF00'",
       "Settings/numbers.yaml:1: field \"numbers.color\": expected a colour ([r, g, b], [r, g, b, a] or "
       "\"#RRGGBB[AA]\"), got \"#FF00\""},
      {"color: [1, 2]",
       "Settings/numbers.yaml:1: field \"numbers.color\": expected a colour ([r, g, b], [r, g, b, a] or "
       "\"#RRGGBB[AA]\"), got a list of 2 items"},
      {"flags: [yes,\n  maybe]",
       "Settings/numbers.yaml:2: field \"numbers.flags[1]\": expected true or false, got \"maybe\""},
      {"flags: yes", "Settings/numbers.yaml:1: field \"numbers.flags\": expected a list, got \"yes\""},
      {"- 1", "Settings/numbers.yaml:1: field \"numbers\": expected a map of fields, got a list of 1 item"},
      {"i: 1\nsped: 2",
       "Settings/numbers.yaml:2: field \"numbers.sped\": no such field (known: i, byte, wide, uwide, f, d, b, shape, "
       "color, flags)"},
  };
  for (const Case& c : cases) {
    Numbers n;
    EXPECT_EQ(LoadError(c.yaml, n), c.message) << c.yaml;
  }
}

TEST(FieldKinds, UnknownKeysCanBeIgnoredAndAbsentKeysKeepTheirValues) {
  Numbers n;
  n.i = 5;
  LoadOptions options;
  options.unknownFields = UnknownFields::Ignore;
  // Ignoring covers a whole nested value as well as a scalar. f comes after both unknown keys, so
  // its new value shows that reading went on past them, while i has no key and stays 5.
  EXPECT_EQ(LoadError("extra: 1\nnested: {deeper: [1]}\nf: 2", n, options), "");
  EXPECT_EQ(n.i, 5);
  EXPECT_EQ(n.f, 2.0f);
}

TEST(FieldKinds, NestedRecordsAndListsOfRecords) {
  struct Holder {
    restest::Style style;
    std::vector<restest::Style> styles;
    static void VisitFields(engine::FieldVisitor& v, Holder& h) {
      v.Field("style", h.style);
      v.Field("styles", h.styles);
    }
  };
  const YamlDocument doc = YamlDocument::Parse(
      "style: {width: 2, steps: [1, 2]}\n"
      "styles:\n"
      "  - {color: '#00FF00'}\n"
      "  - width: 5\n"
      "    steps: [3]\n",
      "h.yaml");
  Holder h;
  LoadFields(doc.root(), h);
  EXPECT_EQ(h.style.width, 2.0f);
  EXPECT_EQ(h.style.steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(h.style.color, engine::Color::White());  // absent: kept
  ASSERT_EQ(h.styles.size(), 2u);
  EXPECT_EQ(h.styles[0].color, engine::Color::Green());
  EXPECT_EQ(h.styles[1].steps, std::vector<int>{3});
  // New list elements start from the defaults of Style: the first item gives a colour alone and
  // comes out with width 1 and no steps, the second keeps white.
  EXPECT_EQ(engine::DumpFields(h),
            "{style: {color: [1, 1, 1, 1], width: 2, steps: [1, 2]}, styles: [{color: [0, 1, 0, 1], width: 1, steps: "
            "[]}, {color: [1, 1, 1, 1], width: 5, steps: [3]}]}");
}

TEST(FieldKinds, ObjectReferencesNeedATemplate) {
  const YamlDocument doc = YamlDocument::Parse("target: ../x", "r.yaml");
  WithReference r;
  // LoadFields gets no record name here, so the message says "target" with nothing in front of it.
  EXPECT_THAT([&] { LoadFields(doc.root(), r); },
              ::testing::ThrowsMessage<ResourceError>(
                  HasSubstr("field \"target\": object references can only be used in templates")));
}

TEST(FieldKinds, DumpWritesReadableYaml) {
  Numbers n;
  n.i = -3;
  // 0.1f is not exactly 0.1; widened to double it is about 0.10000000149. The dump has to write
  // the short 0.1 that still reads back as the same float.
  n.f = 0.1f;
  n.d = 0.1;
  n.b = true;
  n.shape = restest::Shape::Sphere;
  n.flags = {true, false};
  EXPECT_EQ(engine::DumpFields(n),
            "{i: -3, byte: 0, wide: 0, uwide: 0, f: 0.1, d: 0.1, b: true, shape: Sphere, color: [0, 0, 0, 1], flags: "
            "[true, false]}");
  // What the dump writes reads back the same.
  const YamlDocument doc = YamlDocument::Parse(engine::DumpFields(n), "dump.yaml");
  Numbers again;
  LoadFields(doc.root(), again);
  EXPECT_EQ(engine::DumpFields(again), engine::DumpFields(n));
}
