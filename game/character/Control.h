#pragma once
// Orvane::Application::Entities::Control — the screen-wide drag pad under the UI. A touch on it
// in the menu starts the game; in the finish screen it asks for the black fade that leads to the
// next level; while held it reports each frame's pointer travel as PointerMove (pixels, zero
// travel included), which the player turns into steering. The game's SceneManager makes it
// from its template at ApplicationStarted and parents it to the canvas, where it places itself
// first so that every other UI child lies above it and takes touches first.

#include "engine/core/Vector3.h"
#include "framework/entities/Button.h"

namespace Orvane::Application::Entities {

class Control : public Orvane::Entities::Button {
 public:
  /// A pointer is pressed on a pad (shared by all pads; survives resets).
  static inline bool isPointerDown = false;
  /// The pointer position at the last pad callback (screen pixels).
  engine::Vector3 previousPointerPosition;

  static void VisitFields(engine::FieldVisitor& visitor, Control& control) { Button::VisitFields(visitor, control); }

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerMove() override;
  /// Node::SetParent, then the pad becomes its new parent's first child.
  void SetParent(Orvane::Entities::Node* parent, bool transform) override;

 private:
  engine::Vector3 PointerPosition() const;
};

}  // namespace Orvane::Application::Entities
