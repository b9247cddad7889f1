#pragma once
// Orvane::Application::Settings::Levels — the level list: for each level in play order, the
// templates of its level block, start block and finish block (paths under "Prefabs").
//
//   class: Orvane.Application.Settings.Levels
//   datas:        # Level Datas
//     - {level: World/Levels/level-01, start: World/Blocks/start, finish: World/Blocks/finish}
//
// Level numbers wrap onto the list (GenerationManager::GetRepeatedLevelIndex). A list without
// a level is refused when the asset loads, naming its file.

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Fields.h"
#include "framework/resources/BaseSettings.h"

namespace Orvane::Application::Settings {

class Levels : public Orvane::Settings::SettingsClass<Levels, Orvane::Settings::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Levels";

  /// One level: its three block templates.
  struct Data {
    std::string level;   ///< a LevelBlock template
    std::string start;   ///< a StartBlock template
    std::string finish;  ///< a FinishBlock template
    static void VisitFields(engine::FieldVisitor& v, Data& d) {
      v.Field("level", d.level);
      v.Field("start", d.start);
      v.Field("finish", d.finish);
    }
  };

  /// Level Datas: the levels in play order.
  std::vector<Data> datas;

  static void VisitOwnFields(engine::FieldVisitor& v, Levels& s) { v.Field("datas", s.datas); }

  /// Loads the fields, then refuses an empty list or an entry without its three templates.
  void Load(const engine::YamlNode& node, const engine::LoadOptions& options) override;
};

}  // namespace Orvane::Application::Settings
