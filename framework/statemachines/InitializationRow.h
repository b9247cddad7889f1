#pragma once
// Orvane::InitializationRow<T> — the director's initialisation-table row of type T, with T's
// state methods bound at its turn.
//
//   constexpr InitializationType table[] = {
//       InitializationRow<Audio::Music>("Music", "Orvane", Attributes::RuntimeInitialization{}),
//       InitializationRow<Managers::AudioManager>("AudioManager", "Orvane.Managers"),
//   };
//
// The one-time initialisation is T::EnsureInitialized() (StaticInitialization<T>). When T lists
// state methods (ORVANE_STATE_METHODS), the row also binds them, with no instance, to the global
// machine and then to the UI machine; both machines must exist by then (the game makes them at
// load, before the director runs).

#include <string_view>

#include "framework/kernel/Attributes.h"
#include "framework/kernel/InitializationType.h"
#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "framework/statemachines/SubscribeToUIStateAttribute.h"

namespace Orvane {

namespace detail {
template <class T>
constexpr InitializationType WithStateBinders(InitializationType row) {
  if constexpr (requires { T::StateMethods(); }) {
    row.bindGlobalStateSubscribers = &Attributes::SubscribeToGlobalStateAttribute::SubscribeStatic<T>;
    row.bindUIStateSubscribers = &Attributes::SubscribeToUIStateAttribute::SubscribeStatic<T>;
  }
  return row;
}
}  // namespace detail

/// The row of T under its short name `name` and dotted namespace `ns`.
template <class T>
constexpr InitializationType InitializationRow(std::string_view name, std::string_view ns) {
  return detail::WithStateBinders<T>(InitializationType::Of<T>(name, ns));
}
/// The row of a framework service carrying the RuntimeInitialization marker.
template <class T>
constexpr InitializationType InitializationRow(std::string_view name, std::string_view ns,
                                               Attributes::RuntimeInitialization marker) {
  return detail::WithStateBinders<T>(InitializationType::Of<T>(name, ns, marker));
}

}  // namespace Orvane
