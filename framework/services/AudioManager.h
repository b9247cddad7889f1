#pragma once
// Orvane::Managers::AudioManager — ties music to the application's pause and resume, and tells
// listeners the stored music and sound states when the application starts. Main thread only.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Managers {

class AudioManager : public StaticInitialization<AudioManager> {
 public:
  static void Subscribe();
  /// MusicEnabled when music is Enabled, SoundEnabled when sound is Enabled.
  static void OnApplicationStarted();
  /// Pauses Enabled music when the pause is with `audio`.
  static void OnApplicationPaused(bool audio);
  /// Resumes Paused music.
  static void OnApplicationResumed();

 private:
  friend StaticInitialization<AudioManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Managers
