/*
 * Polls the current level when enabled and on every late update, touching the text only when the
 * number differs from the one shown.
 */
#include "game/flow/LevelNumber.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "framework/entities/Text.h"
#include "game/flow/LevelsManager.h"

namespace Orvane::Application {

void LevelNumber::Refresh() {
  const std::int32_t level = Managers::LevelsManager::GetCurrentLevelIndex();
  if (level == shown_ || level <= 0) return;  // 0: no level built yet
  auto* text = gameObject().GetComponent<Entities::Text>();
  if (text == nullptr) {
    throw std::logic_error("LevelNumber on \"" + gameObject().name() + "\" needs an Orvane.Entities.Text beside it");
  }
  text->SetData({static_cast<int>(level)});
  // Recorded last, so if a step above throws, the next Refresh tries again.
  shown_ = level;
}

}  // namespace Orvane::Application
