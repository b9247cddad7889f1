#pragma once
// Orvane::InitializationType — one row of the director's initialisation tables.
//
// Each layer keeps one explicit, ordered table of the types it initialises at start-up (the
// framework's in framework/InitializationTable.cpp, the game's in game/InitializationTable.cpp),
// and the app adds both, framework first. The director keeps the rows that the discovery rule
// selects (see Director::GetInitializationTypes), in table order; each row offers the three
// operations the director needs: initialise once, bind global-state subscribers, bind UI-state
// subscribers.

#include <span>
#include <string_view>
#include <vector>

#include "framework/kernel/Attributes.h"

namespace Orvane {

struct InitializationType {
  std::string_view name;             ///< the short type name ("AudioManager"), reported as progress
  std::string_view ns;               ///< the dotted namespace of the type ("Orvane.Managers")
  bool runtimeInitialization = false;///< carries the RuntimeInitialization marker
  void (*initialize)() = nullptr;    ///< the type's one-time initialisation (idempotent)
  void (*bindGlobalStateSubscribers)() = nullptr;  ///< null: the type has no such methods
  void (*bindUIStateSubscribers)() = nullptr;      ///< null: the type has no such methods

  /// The row of T, whose EnsureInitialized() is the one-time initialisation.
  template <class T>
  static constexpr InitializationType Of(std::string_view name, std::string_view ns) {
    return {name, ns, false, &T::EnsureInitialized, nullptr, nullptr};
  }
  template <class T>
  static constexpr InitializationType Of(std::string_view name, std::string_view ns,
                                         Attributes::RuntimeInitialization) {
    return {name, ns, true, &T::EnsureInitialized, nullptr, nullptr};
  }
};

/// The tables the app registered, in registration order.
class InitializationTables {
 public:
  /// Appends a table; the rows must outlive the process (static tables).
  static void Add(std::span<const InitializationType> table);
  /// Every row of every table, in order.
  static std::vector<InitializationType> AllRows();
  /// Forgets every table (tests).
  static void Clear();
};

}  // namespace Orvane
