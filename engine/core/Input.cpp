/*
 * Turns the host's pushed events into the frame's list plus a position and pressed state that
 * outlast EndFrame, and keeps the safe area in step with the screen size.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::Push(const PointerEvent& event) {
  events_.push_back(event);
  position_ = event.position;
  // A Down and an Up in the same frame leave pressed_ false, so such a quick tap shows up in
  // events() alone.
  if (event.kind == PointerEvent::Kind::Down) pressed_ = true;
  if (event.kind == PointerEvent::Kind::Up) pressed_ = false;
}

void Input::SetScreen(int width, int height, float dpi) {
  // Must be tested before the old size is overwritten: an area covering the whole old screen grows
  // with the new one, while an inset set by the host is kept.
  const bool wholeScreenSafe = safeArea_ == Rect(0.0f, 0.0f, static_cast<float>(screenWidth_),
                                                 static_cast<float>(screenHeight_));
  screenWidth_ = width;
  screenHeight_ = height;
  dpi_ = dpi;
  if (wholeScreenSafe) safeArea_ = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

}  // namespace engine
