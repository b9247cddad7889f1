#pragma once
// engine::LowpassGainHF — how a low-pass cutoff in Hz becomes the filter the device applies.
//
// The device's low-pass (OpenAL EFX AL_FILTER_LOWPASS) is a high shelf: frequencies above its
// 5 kHz reference are scaled by GAINHF, those well below pass. A cutoff fc is mapped to the gain
// a second-order Butterworth low-pass at fc has at that reference,
//     GAINHF = 1 / sqrt(1 + (5000 / fc)^4),
// so 22 kHz (open) gives 0.9987 (-0.01 dB), 5 kHz gives -3 dB, 2 kHz -16 dB and 1 kHz -28 dB,
// the depth the shelf then applies to everything above a few kHz. Cutoffs are clamped to
// 10 Hz .. 22 kHz; groups in a chain multiply their gains, as cascaded filters do.

namespace engine {

inline constexpr float kLowpassMinHz = 10.0f;
inline constexpr float kLowpassMaxHz = 22000.0f;  ///< the open filter: the default of every group
inline constexpr float kLowpassReferenceHz = 5000.0f;

/// The high-frequency gain (0..1) for a cutoff in Hz, clamped to kLowpassMinHz..kLowpassMaxHz.
float LowpassGainHF(float cutoffHz);

}  // namespace engine
