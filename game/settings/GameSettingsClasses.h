#pragma once
// The game's settings classes, for SettingsClasses::Add.

#include <span>

#include "framework/resources/BaseSettings.h"

namespace Orvane::Application::Settings {

std::span<const Orvane::Settings::SettingsClassEntry> GameSettingsClasses();

}  // namespace Orvane::Application::Settings
