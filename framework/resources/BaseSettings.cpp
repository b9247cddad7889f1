/*
 * Keeps the list of settings class tables and searches them by type name, in the order added.
 */
#include "framework/resources/BaseSettings.h"

#include <vector>

namespace Orvane::Settings {
namespace {

// Spans do not own their rows, so each added table must outlive its use here. If two rows share a
// type name, the earlier one wins.
std::vector<std::span<const SettingsClassEntry>>& Tables() {
  static std::vector<std::span<const SettingsClassEntry>> tables;
  return tables;
}

}  // namespace

void SettingsClasses::Add(std::span<const SettingsClassEntry> table) { Tables().push_back(table); }

const SettingsClassEntry* SettingsClasses::Find(std::string_view typeName) {
  for (const auto& table : Tables())
    for (const SettingsClassEntry& entry : table)
      if (entry.typeName == typeName) return &entry;
  return nullptr;
}

void SettingsClasses::Clear() { Tables().clear(); }

}  // namespace Orvane::Settings
