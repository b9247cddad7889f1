#include "engine/render/ShaderProperty.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine::ShaderProperty {
namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Names live in a deque so that the map's keys (views into it) stay valid as it grows.
struct Table {
  std::deque<std::string> names;
  std::unordered_map<std::string_view, ShaderPropertyId, NameHash, std::equal_to<>> ids;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

ShaderPropertyId ToId(std::string_view name) {
  Table& t = GetTable();
  if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  const auto id = static_cast<ShaderPropertyId>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& Name(ShaderPropertyId id) {
  Table& t = GetTable();
  if (id >= t.names.size()) throw std::out_of_range("No shader property has the id " + std::to_string(id));
  return t.names[id];
}

}  // namespace engine::ShaderProperty
