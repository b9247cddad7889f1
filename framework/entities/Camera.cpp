/*
 * Searches from the entity's own scene object downward, so the camera may sit on a child.
 */
#include "framework/entities/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Orvane::Entities {

engine::Camera* Camera::GetCamera() { return gameObject().GetComponentInChildren<engine::Camera>(); }

}  // namespace Orvane::Entities
