#pragma once
// Orvane::Application::Panels::Panel — the base of the game's panels. It adds nothing.

#include "framework/entities/Panel.h"

namespace Orvane::Application::Panels {

class Panel : public Orvane::Panels::Panel {
 public:
  ~Panel() override = default;
};

}  // namespace Orvane::Application::Panels
