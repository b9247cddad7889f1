/*
 * Keeps one list of world and source pairs for the whole process, which readers filter by world. A
 * source is identified by its address alone, so it belongs to one world at a time.
 */
#include "engine/render/SceneQuads.h"

#include <algorithm>

namespace engine::SceneQuads {
namespace {

std::vector<std::pair<World*, QuadSource*>>& List() {
  static std::vector<std::pair<World*, QuadSource*>> list;
  return list;
}

}  // namespace

void Add(World& world, QuadSource& source) {
  auto& l = List();
  for (const auto& entry : l)
    if (entry.second == &source) return;
  l.emplace_back(&world, &source);
}

void Remove(QuadSource& source) {
  std::erase_if(List(), [&source](const auto& entry) { return entry.second == &source; });
}

const std::vector<std::pair<World*, QuadSource*>>& Sources() { return List(); }

}  // namespace engine::SceneQuads
