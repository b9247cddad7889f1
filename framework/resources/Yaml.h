#pragma once
// Orvane::Yaml — YAML text to records and back, with the settings rules: keys are member names,
// unknown keys are ignored, enumerations match in any case, booleans may be y/n too. Every
// failure is an engine::ResourceError naming the file (or "text"), the line and the field.

#include <string>
#include <string_view>

#include "engine/resources/RecordFields.h"
#include "engine/resources/YamlDocument.h"

namespace Orvane {

class Yaml {
 public:
  /// The options every settings text is read with.
  static engine::LoadOptions SettingsOptions() {
    engine::LoadOptions options;
    options.unknownFields = engine::UnknownFields::Ignore;
    options.singleLetterBooleans = true;
    return options;
  }

  /// The record as YAML text (one flow map).
  template <engine::HasVisitFields T>
  static std::string Serialize(const T& data) {
    return engine::DumpFields(data);
  }

  /// A record read from YAML text; `name` names the text in messages.
  template <engine::HasVisitFields T>
  static T Deserialize(std::string_view data, std::string name = "text") {
    const engine::YamlDocument document = engine::YamlDocument::Parse(data, std::move(name));
    T record{};
    engine::LoadFields(document.root(), record, SettingsOptions());
    return record;
  }

  /// A record read from the YAML text resource at `filePath` (content store).
  template <engine::HasVisitFields T>
  static T DeserializeFile(std::string_view filePath) {
    const auto [file, text] = LoadFile(filePath);
    return Deserialize<T>(text, file);
  }

 private:
  struct FileText {
    std::string file;
    std::string text;
  };
  static FileText LoadFile(std::string_view filePath);
};

}  // namespace Orvane
