#pragma once
// engine::HeadlessHost — runs a World with no window: fixed frames of 1/60 s (by default), a frame
// budget, and a script of pointer events, platform notifications, frame lengths and screen sizes
// for tests, bots and replays.

#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/host/Host.h"

namespace engine {

struct ScriptedEvent {
  enum class Kind : std::uint8_t {
    Pointer,    ///< `pointer` is pushed into the frame's input
    Focus,      ///< World::NotifyFocus(`state`) (true: gained)
    Pause,      ///< World::NotifyPause(`state`) (true: paused)
    Quit,       ///< the run ends before this frame
    FrameTime,  ///< this frame and the following ones last `seconds`
    Screen,     ///< the screen is `width` x `height` pixels from this frame on
    Back,       ///< the platform's Back is pressed for this frame
  };
  std::int64_t frame = 1;  ///< delivered just before this frame runs (frames count from 1)
  Kind kind = Kind::Pointer;
  PointerEvent pointer;    ///< for Pointer
  bool state = false;      ///< for Focus and Pause
  float seconds = 0.0f;    ///< for FrameTime
  int width = 0;           ///< for Screen
  int height = 0;
};

class HeadlessHost final : public Host {
 public:
  struct Options {
    std::int64_t frames = 600;           ///< frame budget; 0 runs until the world asks to quit
    float frameSeconds = 1.0f / 60.0f;   ///< the length of every frame (until a FrameTime event)
    int screenWidth = 1080;              ///< the pretend screen, portrait like a phone
    int screenHeight = 1920;
    std::vector<ScriptedEvent> script;   ///< sorted by frame or not; delivered in frame order
  };

  explicit HeadlessHost(Options options);
  std::int64_t Run(World& world) override;

 private:
  Options options_;
};

}  // namespace engine
