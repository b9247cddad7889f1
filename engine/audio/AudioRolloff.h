#pragma once
// engine::AudioRolloffMode — how a 3-D source fades with its distance d from the listener,
// between its minimum distance m and maximum distance M:
//   Logarithmic  gain = m / clamp(d, m, M)                 (inverse distance, held beyond M)
//   Linear       gain = 1 - (clamp(d, m, M) - m) / (M - m)   (silent from M on)
//   Custom       gain = the rolloff curve at d / M: straight lines between (x, gain) keys sorted
//                by x, the first and last gains held outside them; no keys gives 1.

#include <cstdint>
#include <span>

#include "engine/core/Vector2.h"
#include "engine/resources/FieldKinds.h"

namespace engine {

enum class AudioRolloffMode : std::uint8_t { Logarithmic, Linear, Custom };
ORVANE_ENUM_NAMES(AudioRolloffMode, {AudioRolloffMode::Logarithmic, "Logarithmic"},
                  {AudioRolloffMode::Linear, "Linear"}, {AudioRolloffMode::Custom, "Custom"})

/// The gain of a custom rolloff curve at `x` (see above). Keys need not be sorted.
float EvaluateRolloffCurve(std::span<const Vector2> keys, float x);

}  // namespace engine
