#include "framework/resources/FrameworkSettingsClasses.h"

#include "framework/resources/ApplicationSettings.h"
#include "framework/resources/SoundSettings.h"
#include "framework/resources/SpatialSettings.h"

namespace Orvane::Settings {
namespace {

// Classes join as they are built; a game class that replaces one is in the game's table.
const SettingsClassEntry table[] = {
    SettingsClassEntry::Of<Application::Application>(),
    SettingsClassEntry::Of<Application::Music>(),
    SettingsClassEntry::Of<Application::Sound>(),
    SettingsClassEntry::Of<SpatialSettingAsset>(),
};

}  // namespace

std::span<const SettingsClassEntry> FrameworkSettingsClasses() { return table; }

}  // namespace Orvane::Settings
