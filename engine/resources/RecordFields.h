#pragma once
// LoadFields / DumpFields — read or write any record (a type with a static VisitFields) on its
// own, outside templates: settings files and tuning data use this.

#include <string>

#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldVisitor.h"

namespace engine {

/// Loads `record`'s fields from the YAML map `node`; absent keys keep their values. `rootName`
/// begins the field path in messages. ResourceError naming the file, line and field.
template <HasVisitFields T>
void LoadFields(const YamlNode& node, T& record, const LoadOptions& options = {}, std::string rootName = {}) {
  LoadContext context(std::move(rootName), options);
  context.LoadRecord(node, &record, &VisitFieldsOf<T>);
}

/// The record's fields as one YAML flow map: "{speed: 3, axis: [0, 1, 0]}".
template <HasVisitFields T>
std::string DumpFields(const T& record) {
  std::string out;
  DumpContext context(out);
  context.Record(&record, &VisitFieldsOf<T>);
  return out;
}

}  // namespace engine
