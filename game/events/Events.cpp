/*
 * Expands the game's event list into a constant table and hands it to the framework's registry
 * under the "Orvane.Application" prefix.
 */
#include "game/events/Events.h"

namespace Orvane::Application {
namespace {

#define ORVANE_GAME_ENTRY(eventName, ...) ORVANE_EVENT_ENTRY(Events, "Orvane.Application", eventName),
constexpr EventRegistry::Entry gameTable[] = {ORVANE_GAME_EVENTS(ORVANE_GAME_ENTRY)};
#undef ORVANE_GAME_ENTRY

bool registered = false;

}  // namespace

void Events::Register() {
  if (registered) return;
  registered = true;
  Orvane::Events::AddRegistryTable(gameTable);
}

std::span<const EventRegistry::Entry> Events::GameTable() { return gameTable; }

}  // namespace Orvane::Application

namespace Orvane::Application::Settings {

// Appends to out without clearing it, and only compares the pointer, so a forward declaration of
// Scheme is enough.
void AppendTraceValue(std::string& out, Scheme* scheme) { out += scheme != nullptr ? "Scheme" : "null"; }

}  // namespace Orvane::Application::Settings
