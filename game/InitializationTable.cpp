#include "game/InitializationTable.h"

namespace Orvane::Application {

// The game's managers join this table, in their place, as they are built.
std::span<const InitializationType> GameInitializationTable() { return {}; }

}  // namespace Orvane::Application
