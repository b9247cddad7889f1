#pragma once
// Orvane::Attributes — markers the framework reads from its registration tables.
//
// There is no run-time reflection in C++, so what other platforms express as attributes on a type
// or a field is written where the type or field is registered:
//   RuntimeInitialization  the `runtimeInitialization` flag of a type's row in an initialisation
//                          table (InitializationType::Of<T>(..., RuntimeInitialization{})) puts
//                          a framework service on the director's initialisation list.
//   RemoteParameter        passed to a settings field's declaration in its field list
//                          (Settings::Field(v, "rateLevel", c.rateLevel, RemoteParameter{})),
//                          marks a field that remote configuration may override.

namespace Orvane::Attributes {

struct RuntimeInitialization {};
struct RemoteParameter {};

}  // namespace Orvane::Attributes
