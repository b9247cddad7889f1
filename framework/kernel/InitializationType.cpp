/*
 * Collects views of the registered tables in a function-local list and copies their rows out in
 * registration order on request.
 */
#include "framework/kernel/InitializationType.h"

namespace Orvane {
namespace {

std::vector<std::span<const InitializationType>>& Tables() {
  // Created on first use, so Add also works from another file's static initialiser.
  static std::vector<std::span<const InitializationType>> tables;
  return tables;
}

}  // namespace

void InitializationTables::Add(std::span<const InitializationType> table) { Tables().push_back(table); }

std::vector<InitializationType> InitializationTables::AllRows() {
  std::vector<InitializationType> rows;
  for (const auto& table : Tables()) rows.insert(rows.end(), table.begin(), table.end());
  return rows;
}

void InitializationTables::Clear() { Tables().clear(); }

}  // namespace Orvane
