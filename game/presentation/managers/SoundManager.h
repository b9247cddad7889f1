#pragma once
// Orvane::Application::Managers::SoundManager — the game's own sound policy. Every game sound is
// bound to its event by the sound assets under "Audio/Events", so nothing is left for code to
// do; the manager keeps its place in the initialisation order for the sounds that will need it.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Managers {

class SoundManager : public StaticInitialization<SoundManager> {
 public:
  static void Subscribe() {}

 private:
  friend StaticInitialization<SoundManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
