#include "framework/resources/FrameworkSettingsClasses.h"

#include "framework/resources/ApplicationSettings.h"

namespace Orvane::Settings {
namespace {

// Classes join as they are built; a game class that replaces one is in the game's table.
const SettingsClassEntry table[] = {
    SettingsClassEntry::Of<Application::Application>(),
    SettingsClassEntry::Of<Application::Music>(),
};

}  // namespace

std::span<const SettingsClassEntry> FrameworkSettingsClasses() { return table; }

}  // namespace Orvane::Settings
