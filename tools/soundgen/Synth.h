#pragma once
// Renders one described sound to mono samples in -1..1, normalised to its peak.

#include <vector>

#include "tools/soundgen/SoundDescription.h"

namespace soundgen {

/// The samples of `sound` at `rate` Hz: exactly round(length × rate) of them. Music that
/// loops is rendered so that notes ringing past the end continue at the start.
std::vector<float> Render(const Sound& sound, int rate);

}  // namespace soundgen
