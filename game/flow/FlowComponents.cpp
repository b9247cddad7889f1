/*
 * Connects the names written in templates to the C++ classes of the screens, the currency panel,
 * the level number and the popups.
 */
#include "game/flow/FlowComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "game/flow/LevelNumber.h"
#include "game/flow/panels/Currency.h"
#include "game/flow/popups/PausePopup.h"
#include "game/flow/popups/SettingsPopup.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"

namespace Orvane::Application {

// The strings are the contract with the content: renaming a class leaves templates working as long
// as its string stays, while changing a string means changing the templates that use it. A new
// screen or popup needs its include and a line here.
void RegisterFlowComponents(engine::ComponentRegistry& registry) {
  registry.Add<Screens::Preloader>("Orvane.Application.Screens.Preloader");
  registry.Add<Screens::Menu>("Orvane.Application.Screens.Menu");
  registry.Add<Screens::Game>("Orvane.Application.Screens.Game");
  registry.Add<Screens::Finish>("Orvane.Application.Screens.Finish");
  registry.Add<Screens::Fade>("Orvane.Application.Screens.Fade");
  registry.Add<Panels::Currency>("Orvane.Application.Panels.Currency");
  registry.Add<LevelNumber>("Orvane.Application.LevelNumber");
  registry.Add<Popups::PausePopup>("Orvane.Application.Popups.PausePopup");
  registry.Add<Popups::SettingsPopup>("Orvane.Application.Popups.SettingsPopup");
}

}  // namespace Orvane::Application
