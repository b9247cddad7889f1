#pragma once
// Orvane::EventRegistry — the name-to-event dictionary and the duplicate-name check.
//
// Registries of events are explicit tables of entries, one per event member in declaration
// order (see Events.h). Registering tables records every event under its name; a name already
// present is reported with one error log line and leaves that member's event out of the
// dictionary, and once all entries are visited the registration fails.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "framework/kernel/IEvent.h"

namespace Orvane {

class EventRegistry {
 public:
  struct Entry {
    std::string_view name;               // the member's name
    std::string_view declaringNamespace;  // dotted, e.g. "Orvane.Application"
    IEvent* event;                       // the member's event object
  };
  using Dictionary = std::map<std::string, IEvent*, std::less<>>;

  /// Records every entry of every table, in order. For each name already recorded it writes the
  /// error line "Event [<name>] already defined in project but class [<namespace>.Events]
  /// contains it too"; after the last entry it throws std::runtime_error("There are multiple
  /// events with same name in this project -_-") if there was any.
  void Register(std::span<const std::span<const Entry>> tables);
  void Register(std::span<const Entry> table) { Register(std::span<const std::span<const Entry>>(&table, 1)); }

  /// The event named `name`, nullptr if there is none.
  IEvent* Find(std::string_view name) const;
  const Dictionary& events() const { return dictionary; }

 private:
  Dictionary dictionary;
};

}  // namespace Orvane
