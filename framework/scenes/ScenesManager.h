#pragma once
// Orvane::Managers::ScenesManager — assembles the scene once, at application load: the main
// camera, the UI camera stacked on it, the canvas, the "Misc" entities and every presentation
// under the canvas; the "Auto" entities follow when the application has loaded.
//
// Its initialisation, in order: OnApplicationLoaded to ApplicationLoaded; InstantiateCamera();
// InstantiateCanvas(); InstantiatePrefabs("Misc"); InstantiatePresentations(). The load entry
// point (RuntimeInitializeOnLoadMethod, after the first scene loads) triggers it; the director's
// turn would too if it had not run. Templates (all under "Prefabs"):
//   "Cameras/camera.main", "Cameras/camera.ui"  entities of type Entities::Camera
//   the first template of type Entities::Canvas  the canvas
//   "Misc", "Auto"                               folders of entities (empty or missing: none)
//   every template of type Presentation          created by ascending orderInParent (equal
//                                                values keep the store's order), under the canvas
// Failures propagate from PrefabsManager and the template loader. Main thread only.

#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Managers {

class ScenesManager : public StaticInitialization<ScenesManager> {
 public:
  static constexpr std::string_view mainCameraPath = "Cameras/camera.main";
  static constexpr std::string_view uiCameraPath = "Cameras/camera.ui";
  static constexpr std::string_view miscFolder = "Misc";
  static constexpr std::string_view autoFolder = "Auto";

  /// The main camera (CameraManager), then CreateCameraStack().
  static void InstantiateCamera();
  /// The UI camera (CameraManager); its camera component joins the main camera's stack as an
  /// overlay. std::logic_error naming the template when either has no camera component.
  static void CreateCameraStack();
  /// The canvas (CanvasManager): the first template of type Entities::Canvas.
  static void InstantiateCanvas();
  /// Every entity template of "Prefabs/" + folder, in order.
  static void InstantiatePrefabs(std::string_view folder);
  /// Every presentation template, by ascending orderInParent (stable), each put under the canvas
  /// keeping its local layout values.
  static void InstantiatePresentations();
  /// InstantiatePrefabs("Auto").
  static void OnApplicationLoaded();
  /// The load entry point: runs the assembly unless it already ran.
  static void RuntimeInitializeOnLoadMethod() { EnsureInitialized(); }

 private:
  friend StaticInitialization<ScenesManager>;
  static void Initialize();
  static void Subscribe();
};

}  // namespace Orvane::Managers
