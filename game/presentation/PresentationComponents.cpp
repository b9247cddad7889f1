/*
 * Registers the presentation components under the names that templates use for them, which lets a
 * template's component entry lead to a C++ type.
 */
#include "game/presentation/PresentationComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "game/presentation/entities/CameraGroundPlane.h"
#include "game/presentation/entities/CameraMain.h"
#include "game/presentation/entities/SchemeLightColor.h"
#include "game/presentation/entities/SchemeWaterColor.h"
#include "game/presentation/panels/NotificationCollect.h"
#include "game/presentation/panels/Remote.h"

namespace Orvane::Application {

void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
  // The string is the contract with content: changing it breaks templates that use the old name,
  // whereas the C++ type can be renamed freely. This name has no Entities part, matching the
  // type's namespace.
  registry.Add<CameraGroundPlane>("Orvane.Application.CameraGroundPlane");
  registry.Add<Entities::CameraMain>("Orvane.Application.Entities.CameraMain");
  registry.Add<Entities::SchemeLightColor>("Orvane.Application.Entities.SchemeLightColor");
  registry.Add<Entities::SchemeWaterColor>("Orvane.Application.Entities.SchemeWaterColor");
  registry.Add<Panels::NotificationCollect>("Orvane.Application.Panels.NotificationCollect");
  registry.Add<Panels::Remote>("Orvane.Application.Panels.Remote");
}

}  // namespace Orvane::Application
