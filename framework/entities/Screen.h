#pragma once
// Orvane::Screens::Screen — a presentation bound to the UI machine's state of its class's name:
// entering the state shows it, leaving it hides it. It links itself on its first frame, so the
// UI machine must exist by then ("Link is impossible. There is no state " + name when the machine
// has no state of that name).

#include "framework/entities/Presentation.h"

namespace Orvane::Screens {

class Screen : public Presentations::Presentation {
 public:
  ~Screen() override = 0;

 protected:
  /// The presentation's start step, then BaseUIStateMachine::LinkToState(*this).
  void Start() override;
};

}  // namespace Orvane::Screens
