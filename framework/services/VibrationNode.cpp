/*
 * Attaches a vibration handler to the event of each validated record.
 */
#include "framework/services/VibrationNode.h"

#include "framework/kernel/IEvent.h"

namespace Orvane::Inspector {

void VibrationNode::Subscribe() {
  for (const EventRecord& record : events) {
    if (!record.validated) continue;
    // The handler captures this copy, so later style changes don't reach it.
    const Vibration::Style chosen = style;
    record.FindEvent().Subscribe(std::function<void()>([chosen] { Vibration::Vibrate(chosen); }));
  }
}

}  // namespace Orvane::Inspector
