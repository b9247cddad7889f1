#pragma once
// The interfaces a component mixes in to take UI pointer events. The UI event system finds them
// by dynamic_cast on the object under the pointer; down, up, click, move, select and the drag
// events go to the nearest object, from the one hit up through its UI ancestors, that has an
// enabled component of that kind (every such component on that object receives it). Enter and
// exit go to each object the pointer comes into or leaves, the hit object and its ancestors.
//
//   struct Button : Component, PointerDownHandler, PointerClickHandler { … };

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Sent on release when the object under the pointer is the one that took the press.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Sent when the pointer moves over the object (pressed or not).
class PointerMoveHandler {
 public:
  virtual ~PointerMoveHandler() = default;
  virtual void OnPointerMove(const PointerEventData& data) = 0;
};

/// The selected object is the one with a select handler that last took a press.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect(const PointerEventData& data) = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(const PointerEventData& data) = 0;
};

/// Drag events go to the object with a drag handler found at the press.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
