/*
 * Binds the level world's concrete component classes to the full dotted names that templates use
 * for them. A single function hands the pairs to the registry it is given and keeps no state of
 * its own.
 */
#include "game/world/WorldComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/world/Blocks.h"
#include "game/world/Obstacles.h"
#include "game/world/Particles.h"
#include "game/world/PathBuilder.h"
#include "game/world/TrackRoad.h"
#include "game/world/Triggers.h"

namespace Orvane::Application {
// A new component type for templates needs its own line here. The strings are written out by hand,
// so renaming a class does not change its name in the content; changing a string means changing
// the templates that use it.
void RegisterWorldComponents(engine::ComponentRegistry& registry) {
  using namespace Entities;
  registry.Add<StartBlock>("Orvane.Application.Entities.StartBlock");
  registry.Add<FinishBlock>("Orvane.Application.Entities.FinishBlock");
  registry.Add<LevelBlock>("Orvane.Application.Entities.LevelBlock");
  registry.Add<PathBuilder>("Orvane.Application.Entities.PathBuilder");
  registry.Add<TrackRoad>("Orvane.Application.Entities.TrackRoad");
  // BaseColorTrigger is not registered itself: templates name one of its two derived triggers.
  registry.Add<ChangeColorTrigger>("Orvane.Application.Entities.ChangeColorTrigger");
  registry.Add<CollectableColorTrigger>("Orvane.Application.Entities.CollectableColorTrigger");
  registry.Add<ObstacleTrigger>("Orvane.Application.Entities.ObstacleTrigger");
  registry.Add<SpringboardTrigger>("Orvane.Application.Entities.SpringboardTrigger");
  registry.Add<FinishTrigger>("Orvane.Application.Entities.FinishTrigger");
  registry.Add<LoseTrigger>("Orvane.Application.Entities.LoseTrigger");
  registry.Add<CollectParticle>("Orvane.Application.Entities.CollectParticle");
  registry.Add<RotatingObstacle>("Orvane.Application.Entities.RotatingObstacle");
  registry.Add<ShiftingObstacle>("Orvane.Application.Entities.ShiftingObstacle");
  registry.Add<MeshRandomizer>("Orvane.Application.Entities.MeshRandomizer");
  registry.Add<ObjectRandomizer>("Orvane.Application.Entities.ObjectRandomizer");
}

}  // namespace Orvane::Application
