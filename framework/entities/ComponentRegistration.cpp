/*
 * Ties entity classes to the dotted names by which templates ask for them.
 */
#include "framework/entities/ComponentRegistration.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Canvas.h"
#include "framework/entities/Node.h"
#include "framework/entities/ParticlesButton.h"
#include "framework/entities/Text.h"

namespace Orvane::Entities {

// Camera and Canvas below are the entity classes: unqualified lookup finds this namespace's names
// first, so the engine's Camera component is not what gets registered.
void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Add<Node>("Orvane.Entities.Node");
  registry.Add<Button>("Orvane.Entities.Button");
  registry.Add<ParticlesButton>("Orvane.Entities.ParticlesButton");
  registry.Add<Text>("Orvane.Entities.Text");
  registry.Add<Camera>("Orvane.Entities.Camera");
  registry.Add<Canvas>("Orvane.Entities.Canvas");
}

}  // namespace Orvane::Entities
