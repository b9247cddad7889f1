/*
 * Fills the name dictionary in table order, so the first entry with a given name wins, and looks
 * events up in it without owning them.
 */
#include "framework/kernel/EventRegistry.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Orvane {

void EventRegistry::Register(std::span<const std::span<const Entry>> tables) {
  bool duplicateFound = false;
  for (const std::span<const Entry> table : tables) {
    for (const Entry& entry : table) {
      if (dictionary.contains(entry.name)) {
        engine::Log::Error("Event [" + std::string(entry.name) + "] already defined in project but class [" +
                           std::string(entry.declaringNamespace) + ".Events] contains it too");
        duplicateFound = true;
        continue;
      }
      dictionary.emplace(std::string(entry.name), entry.event);
    }
  }
  // Thrown only after both loops, so one run logs every clash; entries with new names stay in the
  // dictionary despite the exception.
  if (duplicateFound) throw std::runtime_error("There are multiple events with same name in this project -_-");
}

IEvent* EventRegistry::Find(std::string_view name) const {
  const auto found = dictionary.find(name);
  return found != dictionary.end() ? found->second : nullptr;
}

}  // namespace Orvane
