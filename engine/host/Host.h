#pragma once
// engine::Host — what drives the frame loop of a World: the headless host here, the windowed
// SDL host in host/sdl. A host delivers input and the platform's focus, pause and quit
// notifications to the world and runs its frames until its budget ends or the world asks to
// quit; last it notifies quit.

#include <cstdint>
#include <functional>

namespace engine {

class World;

class Host {
 public:
  virtual ~Host() = default;

  /// Runs frames until done; returns the number of frames run.
  virtual std::int64_t Run(World& world) = 0;

  /// Called before every frame, after the platform's input for it is in: an input source such
  /// as a bot pushes its pointer events here, where a finger's would arrive.
  std::function<void(World&)> beforeFrame;
  /// Called after every frame (the app prints or checks things there).
  std::function<void(World&)> afterFrame;
};

}  // namespace engine
