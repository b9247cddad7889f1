#pragma once
// Orvane::Application::LevelNumber — shows the number of the level being played (or shown in the
// menu) in the text entity on its object: the text's template ("Level {0}") gets the number
// whenever it changes, so the menu names the level the reset built. Template name
// "Orvane.Application.LevelNumber" (no fields); the object needs an Orvane.Entities.Text.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Application {

class LevelNumber final : public engine::Component {
 public:
  static void VisitFields(engine::FieldVisitor&, LevelNumber&) {}

  /// The number shown last (0: none yet).
  std::int32_t shown() const { return shown_; }

 protected:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();

  std::int32_t shown_ = 0;
};

}  // namespace Orvane::Application
