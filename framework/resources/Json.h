#pragma once
// Orvane::Json — JSON text to records and back: object members overwrite the fields of the same
// name; members that name no field are ignored. The text is parsed strictly as JSON; values are
// then read by the same field loaders as YAML. Failures are engine::ResourceError naming the text
// and the member.

#include <string>
#include <string_view>
#include <utility>

#include "engine/resources/FieldVisitor.h"

namespace Orvane {

class Json {
 public:
  /// The record's fields as a JSON object.
  template <engine::HasVisitFields T>
  static std::string Serialize(const T& data) {
    return SerializeFields(&data, &engine::VisitFieldsOf<T>);
  }

  /// A record whose fields are read from a JSON object.
  template <engine::HasVisitFields T>
  static T Deserialize(std::string_view data, std::string_view name = "JSON text") {
    T record{};
    Apply(data, record, name);
    return record;
  }

  /// Overwrites the fields of `record` named by the members of the JSON object `data`: all of
  /// them or, when any member fails to load, none (the members are loaded into a copy first).
  template <engine::HasVisitFields T>
  static void Apply(std::string_view data, T& record, std::string_view name = "JSON text") {
    T copy = record;
    ApplyFields(data, &copy, &engine::VisitFieldsOf<T>, name);
    record = std::move(copy);
  }

  /// A record read from the JSON text resource at `filePath`; an empty path is the empty object.
  template <engine::HasVisitFields T>
  static T DeserializeFile(std::string_view filePath) {
    T record{};
    if (!filePath.empty()) {
      const std::string text = LoadFile(filePath);
      Apply(text, record, filePath);
    }
    return record;
  }

  static std::string SerializeFields(const void* record, engine::VisitFieldsFn visit);
  /// Loads the members into `record` in order; a failing member leaves the ones before it
  /// applied, so callers that must not change half a record apply to a copy (as Apply does).
  static void ApplyFields(std::string_view data, void* record, engine::VisitFieldsFn visit, std::string_view name);

 private:
  static std::string LoadFile(std::string_view filePath);
};

}  // namespace Orvane
