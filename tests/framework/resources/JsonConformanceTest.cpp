// The JSON reader against the JSONTestSuite's parsing cases (copied into data/ with its
// licence): every n_ case is refused, every y_ case parses (objects load, other values are
// refused only for not being an object), i_ cases go either way without harm. The whole text
// must parse: a NUL byte does not end it. A text that fails half way changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/resources/ResourceError.h"
#include "framework/resources/Json.h"
#include "framework/resources/Settings.h"

namespace S = Orvane::Settings;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JsonConformance, TheParsingCasesOfTheSuite) {
  const std::filesystem::path folder = std::filesystem::path(FRAMEWORK_TEST_DATA) / "JSONTestSuite" / "test_parsing";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string text = ReadAll(entry.path());
    const char kind = name[0];
    SCOPED_TRACE(name);
    ++seen;
    try {
      (void)Orvane::Json::Deserialize<S::Settings>(text, name);
      EXPECT_NE(kind, 'n') << "accepted";
    } catch (const engine::ResourceError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(name + ": ", 0), 0u) << message;
      if (kind == 'y') {
        EXPECT_NE(message.find("expected a JSON object"), std::string::npos) << message;
      }
    }
  }
  EXPECT_GT(seen, 300);  // the folder was found and read
}

TEST(JsonConformance, TheWholeTextMustParse) {
  using namespace std::string_literals;
  for (const std::string& text : {"{}\0garbage"s, "{\"data\":{\"index\":\"x\"}}\0garbage"s, "123\0"s, "{\"data\":\0{}}"s}) {
    SCOPED_TRACE(text);
    S::Settings record;
    record.data.index = "kept";
    try {
      Orvane::Json::Apply(text, record, "remote.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("remote.json: is not valid JSON"), std::string::npos) << e.what();
    }
    EXPECT_EQ(record.data.index, "kept");
  }
}

TEST(JsonConformance, AFailingMemberChangesNothing) {
  S::Settings record;
  record.data.index = "kept";
  record.vibration.isEnableByDefault = true;
  // Members load in name order: "data" and "services" succeed before "vibration" fails.
  EXPECT_THROW(Orvane::Json::Apply(R"({"data": {"index": "x"}, "services": {"leaderboards": ["a"]}, "vibration": [1]})",
                                   record, "remote.json"),
               engine::ResourceError);
  EXPECT_EQ(record.data.index, "kept");
  EXPECT_TRUE(record.services.leaderboards.empty());
  EXPECT_TRUE(record.vibration.isEnableByDefault);
}

}  // namespace
