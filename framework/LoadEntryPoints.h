#pragma once
// The framework's load-time entry points, one table for the whole layer.

namespace engine {
class LoadPhases;
class World;
}  // namespace engine

namespace Orvane {

/// Adds every framework entry point for `world`, in order.
void AddFrameworkLoadEntryPoints(engine::LoadPhases& phases, engine::World& world);

}  // namespace Orvane
