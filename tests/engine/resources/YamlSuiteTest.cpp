// The YAML reader against the yaml-test-suite (its cases copied into data/ with its licence):
// every valid case parses to the data of its in.json unless one of the reader's deliberate
// refusals applies (docs/templates.md lists them), and every case marked as an error is refused.
// Typed values are compared under the core schema: plain true/false, integers and floats are
// numbers and booleans, quoted and block scalars strings.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reader's own refusals of valid YAML, by the words of their messages; nullptr when the
// message is none of them.
const char* DeliberateRefusal(const std::string& message) {
  for (const char* words : {"a file holds one YAML document", "tab character in indentation", "duplicate key",
                            "a map key must be a scalar", "a map key is missing", "control character",
                            "alias refers to a node that contains it"}) {
    if (message.find(words) != std::string::npos) return words;
  }
  return nullptr;
}

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?, the core schema's float without the
// infinities and NaN (JSON has none).
bool IsFloat(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  const std::size_t e = s.find_first_of("eE");
  std::string_view mantissa = s.substr(0, e);
  if (e != std::string_view::npos) {
    std::string_view exponent = s.substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
    if (!Digits(exponent)) return false;
  }
  const std::size_t dot = mantissa.find('.');
  if (dot == std::string_view::npos) return Digits(mantissa);
  const std::string_view whole = mantissa.substr(0, dot), fraction = mantissa.substr(dot + 1);
  if (whole.empty()) return Digits(fraction);
  return Digits(whole) && (fraction.empty() || Digits(fraction));
}

nlohmann::json Typed(std::string_view s) {
  if (s == "true" || s == "True" || s == "TRUE") return true;
  if (s == "false" || s == "False" || s == "FALSE") return false;
  const std::string_view unsigned_ = !s.empty() && (s[0] == '-' || s[0] == '+') ? s.substr(1) : s;
  if (Digits(unsigned_)) {
    long long value = 0;
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    if (std::from_chars(begin, s.data() + s.size(), value).ec == std::errc()) return value;
  }
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'o')) {
    long long value = 0;
    if (std::from_chars(s.data() + 2, s.data() + s.size(), value, s[1] == 'x' ? 16 : 8).ptr == s.data() + s.size())
      return value;
  }
  if (IsFloat(s)) return std::stod(std::string(s));
  return std::string(s);
}

nlohmann::json ToJson(const YamlNode& node) {
  switch (node.type()) {
    case YamlType::Null: return nullptr;
    case YamlType::Scalar: return node.IsQuoted() ? nlohmann::json(std::string(node.Scalar())) : Typed(node.Scalar());
    case YamlType::Sequence: {
      nlohmann::json array = nlohmann::json::array();
      for (std::size_t i = 0; i < node.size(); ++i) array.push_back(ToJson(node[i]));
      return array;
    }
    case YamlType::Map: {
      nlohmann::json object = nlohmann::json::object();
      for (std::size_t i = 0; i < node.size(); ++i) object[std::string(node.KeyAt(i).Scalar())] = ToJson(node.ValueAt(i));
      return object;
    }
  }
  return nullptr;
}

// The expected documents of in.json: none, one, or several values one after the other.
std::vector<nlohmann::json> ExpectedDocuments(const std::string& text) {
  std::vector<nlohmann::json> documents;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) break;
    // Each value ends where a parse of the rest stops being valid: try growing prefixes cheaply
    // by letting the parser report where the first value ends.
    std::size_t end = text.size();
    nlohmann::json value = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), nullptr, false);
    if (value.is_discarded()) {
      // Several values: take the longest prefix that parses.
      for (end = at + 1; end <= text.size(); ++end) {
        const auto first = text.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = text.begin() + static_cast<std::ptrdiff_t>(end);
        nlohmann::json candidate = nlohmann::json::parse(first, last, nullptr, false);
        const bool complete = !candidate.is_discarded() &&
                              (end == text.size() || std::string(" \t\r\n").find(text[end]) != std::string::npos);
        if (complete) {
          value = std::move(candidate);
          break;
        }
      }
      if (value.is_discarded()) break;
    }
    documents.push_back(std::move(value));
    at = end;
  }
  return documents;
}

TEST(YamlSuite, ValidCasesParseToTheirDataAndErrorCasesAreRefused) {
  const fs::path suite = fs::path(RESOURCES_TEST_DATA) / "yaml-test-suite";
  std::vector<fs::path> cases;
  for (const auto& entry : fs::recursive_directory_iterator(suite))
    if (entry.path().filename() == "in.yaml") cases.push_back(entry.path().parent_path());
  std::sort(cases.begin(), cases.end());
  ASSERT_GT(cases.size(), 400u);  // the data was found

  int matched = 0, parsedWithoutData = 0, refusedByRule = 0, errorsRefused = 0;
  std::map<std::string, int> refusedBy;
  for (const fs::path& folder : cases) {
    const std::string name = fs::relative(folder, suite).string();
    SCOPED_TRACE(name + ": " + ReadAll(folder / "==="));
    const std::string text = ReadAll(folder / "in.yaml");
    const bool isError = fs::exists(folder / "error");
    try {
      const YamlDocument doc = YamlDocument::Parse(text, name + "/in.yaml");
      EXPECT_FALSE(isError) << "an error case was accepted";
      if (isError) continue;
      if (!fs::exists(folder / "in.json")) {
        ++parsedWithoutData;
        continue;
      }
      const std::vector<nlohmann::json> expected = ExpectedDocuments(ReadAll(folder / "in.json"));
      ASSERT_LE(expected.size(), 1u) << "several documents were read as one";
      const nlohmann::json want = expected.empty() ? nlohmann::json(nullptr) : expected[0];
      EXPECT_EQ(ToJson(doc.root()), want) << "in.yaml:\n" << text;
      if (ToJson(doc.root()) == want) ++matched;
    } catch (const ResourceError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(name + "/in.yaml:", 0), 0u) << e.what();
      EXPECT_GT(e.line(), 0) << e.what();
      if (isError) {
        ++errorsRefused;
      } else if (const char* rule = DeliberateRefusal(e.what())) {
        ++refusedByRule;
        ++refusedBy[rule];
      } else {
        ADD_FAILURE() << "a valid case was refused: " << e.what() << "\nin.yaml:\n" << text;
      }
    }
  }
  std::printf("yaml-test-suite: %zu cases; %d valid ones parse to their JSON, %d valid ones without JSON parse, "
              "%d valid ones refused by the reader's rules, %d error cases refused\n",
              cases.size(), matched, parsedWithoutData, refusedByRule, errorsRefused);
  for (const auto& [rule, count] : refusedBy) std::printf("  refused as \"%s\": %d\n", rule.c_str(), count);
}

}  // namespace
}  // namespace engine
