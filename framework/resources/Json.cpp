/*
 * Turns records into JSON and back by way of the YAML field code, so both formats share one set of
 * field loaders. Writing dumps the record as YAML, parses that and converts the node tree. Reading
 * checks size, NUL bytes and nesting before the text reaches the JSON parser, then loads each
 * member that names a field through a small YAML document of its own.
 */
#include "framework/resources/Json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/resources/FieldContext.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"
#include "framework/resources/ContentStore.h"

namespace Orvane {
namespace {

// A text of exactly 1,048,576 bytes passes; one byte more is refused.
constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
constexpr int kMaxDepth = 64;

// Finds one field of a record by name.
class FieldFinder final : public engine::FieldVisitor {
 public:
  explicit FieldFinder(std::string_view wanted) : wanted_(wanted) {}
  engine::FieldRef found;

 protected:
  void Visit(std::string_view name, engine::FieldRef field) override {
    // The first field of that name wins; a null address in found means no match so far.
    if (found.address == nullptr && name == wanted_) found = field;
  }

 private:
  std::string_view wanted_;
};

[[noreturn]] void Fail(std::string_view name, const std::string& message) {
  throw engine::ResourceError(std::string(name) + ": " + message);
}

// Refuses nesting deeper than the readers allow before anything recursive sees the text.
void CheckDepth(std::string_view text, std::string_view name) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string and brackets
        // after it still do not count.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // A bracket that opens level 64 passes; one more inside it fails.
      if (++depth > kMaxDepth) Fail(name, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

nlohmann::json ToJson(const engine::YamlNode& node) {
  switch (node.type()) {
    case engine::YamlType::Null: return nullptr;
    case engine::YamlType::Sequence: {
      nlohmann::json array = nlohmann::json::array();
      for (std::size_t i = 0; i < node.size(); ++i) array.push_back(ToJson(node[i]));
      return array;
    }
    case engine::YamlType::Map: {
      nlohmann::json object = nlohmann::json::object();
      for (std::size_t i = 0; i < node.size(); ++i) object[std::string(node.KeyAt(i).Scalar())] = ToJson(node.ValueAt(i));
      return object;
    }
    case engine::YamlType::Scalar: break;
  }
  const std::string_view text = node.Scalar();
  // Quoted text stays a string before its type is guessed: "12" in quotes remains text, while a
  // bare 12 becomes a number.
  if (node.IsQuoted()) return std::string(text);
  if (text == "true") return true;
  if (text == "false") return false;
  long long integer = 0;
  // Both conversions must use up the whole text. For 1.5 the integer read stops at the point, so
  // the value falls through to the floating-point read; 12 is taken here and stays an integer.
  if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
      error == std::errc() && end == text.data() + text.size()) {
    return integer;
  }
  double number = 0;
  if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      error == std::errc() && end == text.data() + text.size()) {
    return number;
  }
  return std::string(text);  // enumeration names
}

}  // namespace

std::string Json::SerializeFields(const void* record, engine::VisitFieldsFn visit) {
  std::string yaml;
  engine::DumpContext context(yaml);
  context.Record(record, visit);
  const engine::YamlDocument document = engine::YamlDocument::Parse(yaml, "serialised record");
  // nlohmann::json keeps object members sorted by name, so the output follows the names, not the
  // order in which the record visits its fields.
  return ToJson(document.root()).dump();
}

void Json::ApplyFields(std::string_view data, void* record, engine::VisitFieldsFn visit, std::string_view name) {
  if (data.size() > kMaxBytes) Fail(name, "is " + std::to_string(data.size()) + " bytes, more than the 1 MiB allowed");
  // The parser takes a NUL byte for the end of the text and would accept whatever follows it;
  // no JSON text holds one (inside strings control characters must be escaped).
  if (const std::size_t nul = data.find('\0'); nul != std::string_view::npos)
    Fail(name, "is not valid JSON: a NUL byte at offset " + std::to_string(nul));
  CheckDepth(data, name);
  nlohmann::json parsed = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) Fail(name, "is not valid JSON");
  if (!parsed.is_object()) Fail(name, std::string("expected a JSON object, got ") + parsed.type_name());

  // Members arrive sorted by name too: {"b":1,"a":2} loads a before b, which decides what is
  // already applied when one of them fails.
  for (const auto& [member, value] : parsed.items()) {
    FieldFinder finder(member);
    visit(finder, record);
    if (finder.found.address == nullptr) continue;  // names no field
    // JSON values are valid YAML flow text: the field loaders of the YAML reader read them.
    const std::string text = value.dump();
    const engine::YamlDocument document = engine::YamlDocument::Parse(text, std::string(name));
    engine::LoadOptions options;
    // Unknown top-level members are skipped above; this gives records nested inside the value the
    // same tolerance.
    options.unknownFields = engine::UnknownFields::Ignore;
    engine::LoadContext context(member, options);
    finder.found.ops->load(finder.found.address, document.root(), context);
  }
}

std::string Json::LoadFile(std::string_view filePath) {
  return ContentStore::LoadText(filePath, engine::ResourceKind::WithExtension(".json")).text;
}

}  // namespace Orvane
