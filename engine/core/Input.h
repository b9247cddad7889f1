#pragma once
// engine::Input — the pointer (mouse or one finger) and the screen, as the host reports them.
//
// The host pushes the platform's pointer events before a frame runs; they are this frame's
// events until the frame ends. Positions are in pixels with the origin at the bottom left.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

struct PointerEvent {
  enum class Kind : std::uint8_t { Down, Move, Up };
  Kind kind = Kind::Move;
  Vector2 position;
};

class Input {
 public:
  Input() {
    events_.reserve(32);
    text_.reserve(64);
  }

  /// Host side: reports one pointer event for the coming frame.
  void Push(const PointerEvent& event);
  /// Host side: the platform's Back was pressed for the coming frame (Esc on a desktop, the Back
  /// button on a phone).
  void PushBack() { backPressed_ = true; }
  /// Host side: forgets this frame's events (the world calls it when a frame ends).
  void EndFrame() {
    events_.clear();
    text_.clear();
    backPressed_ = false;
  }

  /// Host side: text typed on a keyboard for the coming frame (UTF-8; "\b" for a backspace,
  /// "\n" for return).
  void PushText(std::string_view utf8) { text_.append(utf8); }
  /// The text typed this frame, in order.
  const std::string& typedText() const { return text_; }

  /// This frame's pointer events, in the order they happened.
  const std::vector<PointerEvent>& events() const { return events_; }
  bool pointerPressed() const { return pressed_; }
  /// Back was pressed this frame.
  bool backPressed() const { return backPressed_; }
  Vector2 pointerPosition() const { return position_; }

  // Screen, in pixels.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float dpi() const { return dpi_; }
  /// The part of the screen not covered by notches and rounded corners.
  Rect safeArea() const { return safeArea_; }
  void SetScreen(int width, int height, float dpi);
  void SetSafeArea(const Rect& area) { safeArea_ = area; }

 private:
  std::vector<PointerEvent> events_;
  std::string text_;
  bool pressed_ = false;
  bool backPressed_ = false;
  Vector2 position_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float dpi_ = 160.0f;
  Rect safeArea_{0.0f, 0.0f, 1080.0f, 1920.0f};
};

}  // namespace engine
