/*
 * Holds two camera pointers it does not own; each accessor calls EnsureInitialized first, and a
 * read before any set gives null.
 */
#include "framework/scenes/CameraManager.h"

namespace Orvane::Managers {

Entities::Camera* CameraManager::GetCamera() {
  EnsureInitialized();
  return camera;
}

void CameraManager::SetCamera(Entities::Camera* value) {
  EnsureInitialized();
  camera = value;
}

Entities::Camera* CameraManager::GetUI() {
  EnsureInitialized();
  return ui;
}

void CameraManager::SetUI(Entities::Camera* value) {
  EnsureInitialized();
  ui = value;
}

}  // namespace Orvane::Managers
