/*
 * Maps a cutoff to a shelf gain without keeping any state; NaN gives exactly 1, which means no
 * filter.
 */
#include "engine/audio/Lowpass.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float LowpassGainHF(float cutoffHz) {
  if (std::isnan(cutoffHz)) return 1.0f;
  const float fc = Mathf::Clamp(cutoffHz, kLowpassMinHz, kLowpassMaxHz);
  const float ratio = kLowpassReferenceHz / fc;
  return 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
}

}  // namespace engine
