/*
 * Builds the list of the game's managers at compile time and hands it out as a read-only view.
 * Each row ties a manager class to its name and namespace, given as strings beside the type, so a
 * renamed class needs both changed. The rows stand in alphabetical order of class name, and this
 * is also the order of initialisation: LevelsManager comes before MusicManager, for example.
 * Moving a row therefore changes start-up behaviour, not just the layout.
 */
#include "game/InitializationTable.h"

#include "framework/statemachines/InitializationRow.h"
#include "game/character/CharactersManager.h"
#include "game/character/GameManagers.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/managers/AdManager.h"
#include "game/presentation/managers/ColorSchemeManager.h"
#include "game/presentation/managers/EnvironmentManager.h"
#include "game/presentation/managers/MusicManager.h"
#include "game/presentation/managers/SoundManager.h"
#include "game/presentation/managers/VibrationManager.h"
#include "game/settings/SettingsManager.h"
#include "game/world/GenerationManager.h"

namespace Orvane::Application {
namespace {

// The game's managers (Orvane.Application.Managers) in their order; managers join, in their
// place, as they are built.
constexpr InitializationType table[] = {
    InitializationRow<Managers::AdManager>("AdManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::CharactersManager>("CharactersManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::ColorSchemeManager>("ColorSchemeManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::CurrencyManager>("CurrencyManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::ElementsManager>("ElementsManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::EnvironmentManager>("EnvironmentManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::GenerationManager>("GenerationManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::InputManager>("InputManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::LevelsManager>("LevelsManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::MusicManager>("MusicManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::SceneManager>("SceneManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::SettingsManager>("SettingsManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::SoundManager>("SoundManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::UpdatesManager>("UpdatesManager", "Orvane.Application.Managers"),
    InitializationRow<Managers::VibrationManager>("VibrationManager", "Orvane.Application.Managers"),
};

}  // namespace

// The span takes its length from the array, so a new row needs no count updated, only its
// manager's header included above. The table has static storage, so the view stays valid for the
// whole run and callers may keep it.
std::span<const InitializationType> GameInitializationTable() { return table; }

}  // namespace Orvane::Application
