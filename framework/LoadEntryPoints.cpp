#include "framework/LoadEntryPoints.h"

#include "engine/core/LoadPhases.h"
#include "framework/kernel/KernelLoadEntryPoints.h"

namespace Orvane {

void AddFrameworkLoadEntryPoints(engine::LoadPhases& phases, engine::World& world) {
  AddKernelLoadEntryPoints(phases, world);
}

}  // namespace Orvane
