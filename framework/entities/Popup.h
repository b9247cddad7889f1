#pragma once
// Orvane::Popups::Popup — a presentation bound to the UI machine's popup state of its class's
// name: opening the popup shows it, closing it hides it. It links itself on its first frame, so
// the UI machine must exist by then.

#include "framework/entities/Presentation.h"

namespace Orvane::Popups {

class Popup : public Presentations::Presentation {
 public:
  ~Popup() override = 0;

 protected:
  /// The presentation's start step, then BaseUIStateMachine::LinkToState(*this).
  void Start() override;
};

}  // namespace Orvane::Popups
