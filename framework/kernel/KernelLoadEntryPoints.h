#pragma once
// The application kernel's load-time entry points.

namespace engine {
class LoadPhases;
class World;
}  // namespace engine

namespace Orvane {

/// Adds, for `world`: before the first scene, the "director" object; after the first scene, the
/// "events" object (the receiver of native messages) and the per-frame delivery of native
/// messages to it. `world` must outlive the phases' run.
void AddKernelLoadEntryPoints(engine::LoadPhases& phases, engine::World& world);

}  // namespace Orvane
