/*
 * Assembles the scene from templates on initialisation: the main camera, the UI camera stacked on
 * it, the canvas, the prefabs of miscFolder, then the presentations under the canvas. The prefabs
 * of autoFolder wait for ApplicationLoaded. Cameras and canvas are handed to CameraManager and
 * CanvasManager, and later steps read them back from there, so the order in Initialize matters.
 */
#include "framework/scenes/ScenesManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Canvas.h"
#include "framework/entities/Presentation.h"
#include "framework/kernel/Events.h"
#include "framework/scenes/CameraManager.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"

namespace Orvane::Managers {
namespace {

engine::Camera& CameraComponentOf(Entities::Camera& camera, std::string_view path) {
  engine::Camera* component = camera.GetCamera();
  if (component == nullptr) {
    throw std::logic_error("The camera of \"" + std::string(PrefabsManager::prefabsPath) + "/" + std::string(path) +
                           "\" has no Camera component");
  }
  return *component;
}

}  // namespace

void ScenesManager::Initialize() {
  Subscribe();
  InstantiateCamera();
  InstantiateCanvas();
  InstantiatePrefabs(miscFolder);
  InstantiatePresentations();
}

void ScenesManager::Subscribe() { Events::ApplicationLoaded += Bind<&ScenesManager::OnApplicationLoaded>(); }

void ScenesManager::InstantiateCamera() {
  CameraManager::SetCamera(&PrefabsManager::Instantiate<Entities::Camera>(mainCameraPath));
  // Must follow SetCamera, because the stack is built on the camera read back from CameraManager.
  CreateCameraStack();
}

void ScenesManager::CreateCameraStack() {
  Entities::Camera& ui = PrefabsManager::Instantiate<Entities::Camera>(uiCameraPath);
  CameraManager::SetUI(&ui);
  CameraComponentOf(*CameraManager::GetCamera(), mainCameraPath).AddToStack(CameraComponentOf(ui, uiCameraPath));
}

// Takes the first template under "Prefabs" with a Canvas on its root, in the store's order; others
// are not used here.
void ScenesManager::InstantiateCanvas() { CanvasManager::SetCanvas(&PrefabsManager::Instantiate<Entities::Canvas>()); }

void ScenesManager::InstantiatePrefabs(std::string_view folder) {
  // Subfolders are included, and a template without a Node on its root is passed over.
  for (Entities::Node* prefab : PrefabsManager::GetPrefabs({folder})) PrefabsManager::Instantiate(*prefab);
}

void ScenesManager::InstantiatePresentations() {
  std::vector<Presentations::Presentation*> presentations = PrefabsManager::GetPrefabs<Presentations::Presentation>();
  // Stable, so equal orders keep the store's order: a with 2, b with 0 and c with 0 are
  // instantiated as b, c, a.
  std::stable_sort(presentations.begin(), presentations.end(),
                   [](const auto* a, const auto* b) { return a->orderInParent < b->orderInParent; });
  Entities::Canvas* canvas = CanvasManager::GetCanvas();
  // Instantiate creates and subscribes each clone at the scene root before SetParent moves it, so
  // Create(true) runs while the canvas is not yet its parent.
  for (Presentations::Presentation* presentation : presentations)
    PrefabsManager::Instantiate(*presentation).SetParent(canvas, false);
}

void ScenesManager::OnApplicationLoaded() { InstantiatePrefabs(autoFolder); }

}  // namespace Orvane::Managers
