#pragma once
// The game's small static managers of the runner's frame:
//   InputManager    subscribes to the per-frame Update and does nothing there (input arrives
//                   through the drag pad's pointer events).
//   UpdatesManager  advances the world's physics once per frame by the frame's time, only while
//                   the per-frame Update flows (after the first reset). Nothing else steps it.
//   SceneManager    at ApplicationStarted, makes the drag pad (the first Control template) and
//                   parents it to the UI canvas without keeping its world position.

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class World;
}

namespace Orvane::Application::Managers {

class InputManager : public StaticInitialization<InputManager> {
 public:
  static void OnUpdate() {}

 private:
  friend StaticInitialization<InputManager>;
  static void Initialize();
};

class UpdatesManager : public StaticInitialization<UpdatesManager> {
 public:
  static void Subscribe();
  /// Steps the physics of the active world by its frame time (nothing without a physics world).
  static void OnUpdate();

 private:
  friend StaticInitialization<UpdatesManager>;
  static void Initialize() { Subscribe(); }
};

class SceneManager : public StaticInitialization<SceneManager> {
 public:
  static void Subscribe();
  static void OnApplicationStarted();

 private:
  friend StaticInitialization<SceneManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
