#include "game/settings/GameSettingsClasses.h"

#include "game/settings/ApplicationSettings.h"
#include "game/settings/Levels.h"

namespace Orvane::Application::Settings {
namespace {

const Orvane::Settings::SettingsClassEntry table[] = {
    Orvane::Settings::SettingsClassEntry::Of<Application>(),
    Orvane::Settings::SettingsClassEntry::Of<Levels>(),
};

}  // namespace

std::span<const Orvane::Settings::SettingsClassEntry> GameSettingsClasses() { return table; }

}  // namespace Orvane::Application::Settings
