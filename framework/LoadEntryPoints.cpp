#include "framework/LoadEntryPoints.h"

#include "engine/core/LoadPhases.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/SettingsManager.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/resources/Templates.h"

namespace Orvane {

void AddFrameworkLoadEntryPoints(engine::LoadPhases& phases, engine::World& world) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Settings.FrameworkClasses",
             [] { Settings::SettingsClasses::Add(Settings::FrameworkSettingsClasses()); });
  // Entity types join the templates' registry before any template is read.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Templates.EntityTypes",
             [] { Templates::AddComponentTypes(&Entities::RegisterComponents); });
  AddKernelLoadEntryPoints(phases, world);
  // The settings load once the scene exists (and before anything reads them).
  phases.Add(engine::LoadPhase::AfterSceneLoad, "SettingsManager",
             [] { Managers::SettingsManager::EnsureInitialized(); });
}

}  // namespace Orvane
