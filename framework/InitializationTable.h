#pragma once
// The framework's initialisation table: every framework service and manager the director
// initialises at start-up, in the order they must initialise (their subscriptions, made as they
// initialise, set the order in which they react to every event).

#include <span>

#include "framework/kernel/InitializationType.h"

namespace Orvane {

std::span<const InitializationType> FrameworkInitializationTable();

}  // namespace Orvane
