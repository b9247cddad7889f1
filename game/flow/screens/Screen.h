#pragma once
// Orvane::Application::Screens::Screen — the base of the game's screens. It adds nothing; being
// concrete, it also names a UI state ("Screen") that nothing enters.

#include "framework/entities/Screen.h"

namespace Orvane::Application::Screens {

class Screen : public Orvane::Screens::Screen {
 public:
  ~Screen() override = default;
};

}  // namespace Orvane::Application::Screens
