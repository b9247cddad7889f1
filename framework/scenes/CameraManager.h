#pragma once
// Orvane::Managers::CameraManager — the two cameras of the scene: the main camera and the UI
// camera drawn over it (ScenesManager makes both at application load). Main thread only.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Entities {
class Camera;
}  // namespace Orvane::Entities

namespace Orvane::Managers {

class CameraManager : public StaticInitialization<CameraManager> {
 public:
  /// The main camera entity; null before the scene is assembled.
  static Entities::Camera* GetCamera();
  static void SetCamera(Entities::Camera* camera);
  /// The UI camera entity; null before the scene is assembled.
  static Entities::Camera* GetUI();
  static void SetUI(Entities::Camera* ui);

 private:
  friend StaticInitialization<CameraManager>;
  static void Initialize() {}

  static inline Entities::Camera* camera = nullptr;
  static inline Entities::Camera* ui = nullptr;
};

}  // namespace Orvane::Managers
