#pragma once
// The game's initialisation table: the game's managers (Orvane.Application.Managers), initialised
// by the director after every framework type, in this order.

#include <span>

#include "framework/kernel/InitializationType.h"

namespace Orvane::Application {

std::span<const InitializationType> GameInitializationTable();

}  // namespace Orvane::Application
