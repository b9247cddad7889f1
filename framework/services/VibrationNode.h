#pragma once
// Orvane::Inspector::VibrationNode — vibrates with `style` whenever one of its validated events
// is raised (nothing while vibration is disabled).

#include "framework/services/EventRecord.h"
#include "framework/services/Vibration.h"

namespace Orvane {
ORVANE_ENUM_NAMES(Vibration::Style, {Vibration::Style::Light, "Light"}, {Vibration::Style::Medium, "Medium"},
                  {Vibration::Style::Heavy, "Heavy"})
}  // namespace Orvane

namespace Orvane::Inspector {

struct VibrationNode : BaseEventNode {
  Vibration::Style style = Vibration::Style::Light;

  /// Binds Vibration::Vibrate(style) to every validated record's event.
  void Subscribe() override;

  static void VisitFields(engine::FieldVisitor& v, VibrationNode& n) {
    BaseEventNode::VisitFields(v, n);
    v.Field("style", n.style);
  }
};

}  // namespace Orvane::Inspector
