#pragma once
// The game's load-time entry points, one table for the whole layer.

namespace engine {
class LoadPhases;
class World;
}  // namespace engine

namespace Orvane::Application {

/// Adds every game entry point for `world`, in order.
void AddGameLoadEntryPoints(engine::LoadPhases& phases, engine::World& world);

}  // namespace Orvane::Application
