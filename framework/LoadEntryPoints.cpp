#include "framework/LoadEntryPoints.h"

#include "engine/core/LoadPhases.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/SettingsManager.h"

namespace Orvane {

void AddFrameworkLoadEntryPoints(engine::LoadPhases& phases, engine::World& world) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Settings.FrameworkClasses",
             [] { Settings::SettingsClasses::Add(Settings::FrameworkSettingsClasses()); });
  AddKernelLoadEntryPoints(phases, world);
  // The settings load once the scene exists (and before anything reads them).
  phases.Add(engine::LoadPhase::AfterSceneLoad, "SettingsManager",
             [] { Managers::SettingsManager::EnsureInitialized(); });
}

}  // namespace Orvane
