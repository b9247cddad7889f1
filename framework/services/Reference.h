#pragma once
// Orvane::Audio::Reference — one playable clip with its randomisation, edited as content:
//
//   references:
//     - {clip: Audio/Sounds/hit, chance: 0.5, volume: 0.8, randomPitch: true,
//        minRandomPitch: 0.9, maxRandomPitch: 1.1, output: Main/Sound}
//
// `chance` is the probability in [0, 1] that a play request plays; `delay` is seconds before the
// clip starts; `spatial` plays it as a 3-D sound through a spatial player.

#include "engine/audio/AudioFields.h"

namespace Orvane::Audio {

struct Reference {
  engine::AudioClip* clip = nullptr;
  float chance = 1.0f;
  float volume = 1.0f;
  float pitch = 1.0f;
  float delay = 0.0f;
  bool spatial = false;
  bool randomPitch = false;
  float minRandomPitch = 0.0f;
  float maxRandomPitch = 0.0f;
  engine::AudioMixerGroup* output = nullptr;

  virtual ~Reference() = default;
  /// `volume`.
  virtual float GetTargetVolume() const { return volume; }
  /// A uniform pick in [minRandomPitch, maxRandomPitch] when randomPitch, else `pitch`.
  virtual float GetTargetPitch() const;

  static void VisitFields(engine::FieldVisitor& v, Reference& r);
};

}  // namespace Orvane::Audio
