#pragma once
// The framework's settings classes, for SettingsClasses::Add.

#include <span>

#include "framework/resources/BaseSettings.h"

namespace Orvane::Settings {

std::span<const SettingsClassEntry> FrameworkSettingsClasses();

}  // namespace Orvane::Settings
