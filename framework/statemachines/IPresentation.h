#pragma once
// Orvane::IPresentation — what the UI state machine needs of a screen or popup presentation.
//
// A presentation is linked to the UI state named after its class's short name
// (BaseUIStateMachine::LinkToState): entering the state shows it, leaving it hides it. The
// presentation classes implement this interface.

namespace Orvane {

class IPresentation {
 public:
  virtual ~IPresentation() = default;
  /// Shows the presentation (with its animation, if any).
  virtual void Show() = 0;
  /// Hides the presentation (with its animation, if any).
  virtual void Hide() = 0;
};

}  // namespace Orvane
