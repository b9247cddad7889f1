/*
 * Keeps the UI canvas pointer and, when DirectorStarted fires, gives the canvas component the UI
 * camera's engine camera. The accessors run the initialisation that subscribes the handler, so
 * setting the canvas also arms the binding. Both the canvas and CameraManager's UI camera must be
 * set by the time the event fires, or the handler throws.
 */
#include "framework/scenes/CanvasManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Canvas.h"
#include "framework/kernel/Events.h"
#include "framework/scenes/CameraManager.h"

namespace Orvane::Managers {

Entities::Canvas* CanvasManager::GetCanvas() {
  EnsureInitialized();
  return canvas;
}

void CanvasManager::SetCanvas(Entities::Canvas* value) {
  EnsureInitialized();
  canvas = value;
}

void CanvasManager::Subscribe() { Events::DirectorStarted += Bind<&CanvasManager::OnDirectorStarted>(); }

void CanvasManager::OnDirectorStarted() {
  const std::string failure = "The canvas cannot be bound to the UI camera: ";
  if (canvas == nullptr) throw std::logic_error(failure + "there is no canvas");
  auto* component = canvas->gameObject().GetComponent<engine::Canvas>();
  if (component == nullptr) {
    throw std::logic_error(failure + "\"" + canvas->gameObject().name() + "\" has no Canvas component");
  }
  Entities::Camera* ui = CameraManager::GetUI();
  if (ui == nullptr) throw std::logic_error(failure + "there is no UI camera");
  engine::Camera* camera = ui->GetCamera();
  if (camera == nullptr) {
    throw std::logic_error(failure + "\"" + ui->gameObject().name() + "\" has no Camera component");
  }
  // The only write, made after every check, so a failure leaves the component's camera as it was.
  component->SetWorldCamera(camera);
}

}  // namespace Orvane::Managers
