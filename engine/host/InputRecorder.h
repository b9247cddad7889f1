#pragma once
// engine::InputRecorder — records what reaches the world's input, frame by frame, into an
// InputRecording.
//
// It sits below the pointer: at the start of every frame (the Input phase, after the host and
// any bot have pushed the frame's pointer events) it copies the frame's pointer events and presses
// of Back, and the frame's length and the screen size whenever they change; as a component it
// also hears the
// focus and pause notifications. A replay fed with the recording therefore gets exactly what
// the game got, whoever moved the pointer.
//
//   auto& recorder = world.CreateObject("input recorder").AddComponent<engine::InputRecorder>();
//   ... run the host ...
//   engine::InputRecording r = recorder.Finish();   // then fill build, seed, level, state
//
// Per frame it appends to a vector that keeps its capacity; nothing else is allocated.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/host/InputRecording.h"

namespace engine {

class InputRecorder final : public Component {
 public:
  /// What was recorded so far; `frames` is the frames run since the recorder was added (frame
  /// numbers count the world's frames). The recorder keeps recording.
  InputRecording Finish() const;

  /// The frame the recorder started with (its first recorded frame).
  std::int64_t firstFrame() const { return firstFrame_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;

 private:
  void RecordFrame();

  std::uint32_t system_ = 0;
  std::int64_t firstFrame_ = 0;
  std::int64_t lastFrame_ = 0;
  float lastSeconds_ = -1.0f;
  int lastWidth_ = -1;
  int lastHeight_ = -1;
  InputRecording recording_;
};

}  // namespace engine
