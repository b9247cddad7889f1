#pragma once
// Orvane::Managers::CanvasManager — the UI canvas every presentation lives under, bound to the UI
// camera when the director starts.
//
// Its initialisation subscribes OnDirectorStarted to DirectorStarted; it runs on first use (the
// scene assembly sets the canvas at application load, before the director's first frame) or at
// its turn at start-up. Main thread only.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Entities {
class Canvas;
}  // namespace Orvane::Entities

namespace Orvane::Managers {

class CanvasManager : public StaticInitialization<CanvasManager> {
 public:
  /// The canvas entity; null before the scene is assembled.
  static Entities::Canvas* GetCanvas();
  static void SetCanvas(Entities::Canvas* canvas);

  /// OnDirectorStarted to Events::DirectorStarted.
  static void Subscribe();
  /// The world camera of the canvas's engine::Canvas becomes CameraManager's UI camera's camera
  /// component. std::logic_error naming what is missing when there is no canvas, canvas
  /// component, UI camera or camera component.
  static void OnDirectorStarted();

 private:
  friend StaticInitialization<CanvasManager>;
  static void Initialize() { Subscribe(); }

  static inline Entities::Canvas* canvas = nullptr;
};

}  // namespace Orvane::Managers
