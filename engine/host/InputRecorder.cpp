/*
 * Turns a world's input into scripted events. Awake registers RecordFrame as an Input system,
 * which stamps what it finds with the current frame, while focus and pause arriving between frames
 * get the next frame's number. Events thus stay in frame order, as InputRecording::FromText
 * requires.
 */
#include "engine/host/InputRecorder.h"

#include "engine/core/World.h"

namespace engine {

void InputRecorder::Awake() {
  firstFrame_ = world().clock().frameCount + 1;
  lastFrame_ = firstFrame_ - 1;
  recording_.events.reserve(4096);
  system_ = world().AddSystem(FramePhase::Input, [this] { RecordFrame(); });
}

// The registered step captures `this`, so it must be removed before the recorder is deleted.
void InputRecorder::OnDestroy() {
  if (system_ != 0) world().RemoveSystem(system_);
  system_ = 0;
}

void InputRecorder::RecordFrame() {
  const World& w = world();
  const std::int64_t frame = w.clock().frameCount;
  lastFrame_ = frame;
  const float seconds = w.clock().unscaledDeltaTime;
  // Only changes are recorded: frames of 1/60, 1/60 and 1/30 s give two events. lastSeconds_
  // starts at -1, which no real length equals, so the first frame is written.
  if (seconds != lastSeconds_) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = ScriptedEvent::Kind::FrameTime;
    e.seconds = seconds;
    recording_.events.push_back(e);
    lastSeconds_ = seconds;
  }
  const Input& input = w.input();
  // The stored size also starts at -1, so the first frame records the screen.
  if (input.screenWidth() != lastWidth_ || input.screenHeight() != lastHeight_) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = ScriptedEvent::Kind::Screen;
    e.width = input.screenWidth();
    e.height = input.screenHeight();
    recording_.events.push_back(e);
    lastWidth_ = e.width;
    lastHeight_ = e.height;
  }
  if (input.backPressed()) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = ScriptedEvent::Kind::Back;
    recording_.events.push_back(e);
  }
  for (const PointerEvent& pointer : input.events()) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = ScriptedEvent::Kind::Pointer;
    e.pointer = pointer;
    recording_.events.push_back(e);
  }
}

void InputRecorder::OnApplicationFocus(bool focus) {
  ScriptedEvent e;
  e.frame = world().clock().frameCount + 1;  // delivered before the next frame runs
  e.kind = ScriptedEvent::Kind::Focus;
  e.state = focus;
  recording_.events.push_back(e);
}

void InputRecorder::OnApplicationPause(bool paused) {
  ScriptedEvent e;
  e.frame = world().clock().frameCount + 1;
  e.kind = ScriptedEvent::Kind::Pause;
  e.state = paused;
  recording_.events.push_back(e);
}

InputRecording InputRecorder::Finish() const {
  InputRecording r = recording_;
  r.frames = lastFrame_;
  return r;
}

}  // namespace engine
