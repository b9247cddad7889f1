#pragma once
// engine::PointerEventData — what a UI handler learns about the pointer when an event reaches it.
// Positions are screen pixels with the origin at the bottom left. The objects named here are
// alive for the duration of the call.

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position;       ///< where the pointer is now
  Vector2 delta;          ///< movement since the previous pointer event (zero on a press)
  Vector2 pressPosition;  ///< where the current (or last) press went down
  /// The object of the top-most graphic under the pointer, nullptr over no UI.
  GameObject* pointerCurrentRaycast = nullptr;
  /// The deepest object the pointer has entered (the hovered one).
  GameObject* pointerEnter = nullptr;
  /// The object that took the press (a down handler, else a click handler), nullptr if none.
  GameObject* pointerPress = nullptr;
  /// The object that takes drag events for the current press, nullptr if none.
  GameObject* pointerDrag = nullptr;
  bool pressed = false;           ///< the pointer is down
  bool dragging = false;          ///< the press has moved past the drag threshold
  bool eligibleForClick = false;  ///< releasing over pointerPress would click it
  int clickCount = 0;             ///< presses in quick succession on the same object
  double clickTime = 0.0;         ///< real time of the last press, seconds
};

}  // namespace engine
