#pragma once
// orvane::bench::LargestLevel — the level (1-based) whose level block template holds the most
// objects: the heaviest level the benches of the whole game measure. The game's levels must be
// loaded (after the load phases have run).

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/resources/Templates.h"
#include "game/settings/Levels.h"
#include "game/world/GenerationManager.h"

namespace orvane::bench {

inline int LargestLevel() {
  const auto& datas = Orvane::Application::Managers::GenerationManager::GetLevels().datas;
  std::size_t most = 0;
  int largest = 1;
  for (std::size_t i = 0; i < datas.size(); ++i) {
    std::size_t count = 0;
    std::vector<const engine::Transform*> stack{&Orvane::Templates::Load("Prefabs/" + datas[i].level).root().transform()};
    while (!stack.empty()) {
      const engine::Transform* t = stack.back();
      stack.pop_back();
      ++count;
      for (const engine::Transform* child : t->children()) stack.push_back(child);
    }
    if (count > most) most = count, largest = static_cast<int>(i) + 1;
  }
  return largest;
}

}  // namespace orvane::bench
