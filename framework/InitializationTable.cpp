#include "framework/InitializationTable.h"

#include "framework/kernel/DependenciesManager.h"
#include "framework/resources/Develop.h"
#include "framework/resources/StorageManager.h"

namespace Orvane {
namespace {

// Services first (namespace Orvane, marked for initialisation), then the managers
// (Orvane.Managers), then the event-bound sound and vibration subscribers. Types join this
// table, in their place, as they are built.
constexpr InitializationType table[] = {
    InitializationType::Of<Develop>("Develop", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationType::Of<Managers::DependenciesManager>("DependenciesManager", "Orvane.Managers"),
    InitializationType::Of<Managers::StorageManager>("StorageManager", "Orvane.Managers"),
};

}  // namespace

std::span<const InitializationType> FrameworkInitializationTable() { return table; }

}  // namespace Orvane
