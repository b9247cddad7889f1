#pragma once
// Orvane::Application::Popups::Popup — the base of the game's popups. It adds nothing; being
// concrete, it also names a UI state ("Popup") that nothing enters.

#include "framework/entities/Popup.h"

namespace Orvane::Application::Popups {

class Popup : public Orvane::Popups::Popup {
 public:
  ~Popup() override = default;
};

}  // namespace Orvane::Application::Popups
