#include "framework/LoadEntryPoints.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/core/LoadPhases.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/SettingsManager.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/services/ServiceComponents.h"

namespace Orvane {

void AddFrameworkLoadEntryPoints(engine::LoadPhases& phases, engine::World& world) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Settings.FrameworkClasses",
             [] { Settings::SettingsClasses::Add(Settings::FrameworkSettingsClasses()); });
  // Entity types join the templates' registry before any template is read.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Templates.EntityTypes",
             [] { Templates::AddComponentTypes(&Entities::RegisterComponents); });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Templates.EngineTypes", [] {
    Templates::AddComponentTypes(&engine::RegisterUIComponents);
    Templates::AddComponentTypes(&engine::RegisterRenderComponents);
    Templates::AddComponentTypes(&engine::RegisterPhysicsComponents);
    Templates::AddComponentTypes(&engine::RegisterBezierComponents);
    Templates::AddComponentTypes(&engine::RegisterAnimationComponents);
  });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Templates.AudioTypes",
             [] { Templates::AddComponentTypes(&Audio::RegisterComponents); });
  AddKernelLoadEntryPoints(phases, world);
  // The scene is assembled once the first scene has loaded and the "events" object exists; the
  // preloader screen it makes starts the director's initialisation.
  phases.Add(engine::LoadPhase::AfterSceneLoad, "ScenesManager",
             [] { Managers::ScenesManager::RuntimeInitializeOnLoadMethod(); });
  // The settings load once the scene exists (and before anything reads them).
  phases.Add(engine::LoadPhase::AfterSceneLoad, "SettingsManager",
             [] { Managers::SettingsManager::EnsureInitialized(); });
}

}  // namespace Orvane
