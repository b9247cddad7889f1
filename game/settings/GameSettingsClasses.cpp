/*
 * Lists the game's settings classes in one static table, one entry per class, and hands it out as
 * a view.
 */
#include "game/settings/GameSettingsClasses.h"

#include "game/settings/ApplicationSettings.h"
#include "game/settings/Camera.h"
#include "game/settings/Levels.h"
#include "game/settings/Sound.h"
#include "game/settings/CharacterSettings.h"
#include "game/settings/Music.h"

namespace Orvane::Application::Settings {
namespace {

// A new settings class needs its header included above and an entry here to be part of the list.
const Orvane::Settings::SettingsClassEntry table[] = {
    Orvane::Settings::SettingsClassEntry::Of<Application>(),
    Orvane::Settings::SettingsClassEntry::Of<Camera>(),
    Orvane::Settings::SettingsClassEntry::Of<Levels>(),
    Orvane::Settings::SettingsClassEntry::Of<Sound>(),
    Orvane::Settings::SettingsClassEntry::Of<CharacterSettings>(),
    Orvane::Settings::SettingsClassEntry::Of<Music>(),
};

}  // namespace

// The span owns nothing; it stays valid because the table has static storage.
std::span<const Orvane::Settings::SettingsClassEntry> GameSettingsClasses() { return table; }

}  // namespace Orvane::Application::Settings
