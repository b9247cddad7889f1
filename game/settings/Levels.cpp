/*
 * Loads the level list and refuses it when it is empty or when an entry lacks one of its three
 * templates.
 */
#include "game/settings/Levels.h"

#include "engine/resources/YamlDocument.h"

namespace Orvane::Application::Settings {

void Levels::Load(const engine::YamlNode& node, const engine::LoadOptions& options) {
  SettingsClass::Load(node, options);
  if (datas.empty()) {
    const engine::YamlNode list = node.Find("datas");
    (list.valid() ? list : node).Fail("the level list \"datas\" is empty: the game needs at least one level");
  }
  const engine::YamlNode list = node.Find("datas");
  for (std::size_t i = 0; i < datas.size(); ++i) {
    const Data& d = datas[i];
    // Names the first gap only: an entry with a level but neither start nor finish reports
    // "start".
    const char* missing = d.level.empty() ? "level" : d.start.empty() ? "start" : d.finish.empty() ? "finish" : nullptr;
    if (missing != nullptr) {
      // The index is zero-based but the message counts from 1, so datas[0] is called level 1.
      list[i].Fail("level " + std::to_string(i + 1) + " of \"datas\" has no \"" + missing + "\" template");
    }
  }
}

}  // namespace Orvane::Application::Settings
