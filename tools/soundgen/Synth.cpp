/*
 * Renders a described sound to samples. Render turns each layer, and each note with the holds
 * after it, into a Voice, and AddVoice adds that voice to one shared mix. An effect is then faded
 * at its edges, and the mix is scaled so that its loudest sample meets the sound's peak. Gains
 * therefore set the balance between voices and not the final loudness. One noise generator runs
 * through all the voices, so their order and lengths affect the noise that later ones get.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/soundgen/Notes.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A fixed generator, so that every build makes the same files.
struct Noise {
  std::uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits map to -1 up to just below 1. The lowest bits are left out because they
    // repeat after short periods in such a generator.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

double Oscillator(Wave wave, double phase, double duty, Noise& noise) {
  // Phase counts cycles, so its fraction is the place within the current one.
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Square: return p < duty ? 1.0 : -1.0;
    case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Noise: return noise.Next();
  }
  return 0.0;
}

// The envelope at time t into a note of `length` seconds (the release is its last part).
double EnvelopeAt(const Envelope& e, double t, double length) {
  double level;
  // With an attack or decay of 0 its branch is not taken, which avoids a division by zero.
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  const double releaseStart = length - e.release;
  // The release scales whatever level was reached, so a note shorter than its attack still fades
  // out. With length 0.1 and release 0.01, t = 0.095 gives a factor of 0.5.
  if (t > releaseStart && e.release > 0.0) level *= std::max(0.0, (length - t) / e.release);
  return level;
}

// One note (or layer) added into `out` from sample `first`, wrapping around when `wrap`.
struct Voice {
  Wave wave;
  double fromHz;
  double toHz;
  bool linearSweep;
  double length;
  double gain;
  Envelope envelope;
  double vibratoHz;
  double vibratoDepth;
  double lowpassHz;
  double duty;
};

void AddVoice(const Voice& v, std::size_t first, int rate, bool wrap, std::vector<double>& out, Noise& noise) {
  const std::size_t count = static_cast<std::size_t>(std::llround(v.length * rate));
  const double dt = 1.0 / rate;
  // Without a low-pass alpha is 1 and the filter passes the wave unchanged; 1000 Hz at a rate of
  // 44100 gives about 0.133.
  const double alpha = v.lowpassHz > 0.0 ? 1.0 - std::exp(-kTwoPi * v.lowpassHz / rate) : 1.0;
  double phase = 0.0;
  double filtered = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      // In a mix of 1000 samples, position 1005 lands on 5.
      at %= out.size();
    }
    const double t = static_cast<double>(i) * dt;
    const double u = v.length > 0.0 ? t / v.length : 0.0;
    // Halfway from 880 to 220 the linear sweep is at 550 and the exponential one at 440, an octave
    // from both ends.
    double hz = v.linearSweep ? v.fromHz + (v.toHz - v.fromHz) * u : v.fromHz * std::pow(v.toHz / v.fromHz, u);
    if (v.vibratoDepth > 0.0) hz *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
    const double raw = Oscillator(v.wave, phase, v.duty, noise);
    // Adding up the phase keeps the wave continuous while the frequency changes; hz * t would make
    // it jump.
    phase += hz * dt;
    filtered += alpha * (raw - filtered);
    out[at] += v.gain * EnvelopeAt(v.envelope, t, v.length) * filtered;
  }
}

}  // namespace

std::vector<float> Render(const Sound& sound, int rate) {
  const std::size_t total = static_cast<std::size_t>(std::llround(sound.length * rate));
  std::vector<double> mix(total, 0.0);
  Noise noise{0x5EED1234u};

  for (const Layer& l : sound.layers) {
    const Voice v{l.wave, l.fromHz, l.toHz, l.linearSweep, l.length, l.gain, l.envelope, l.vibratoHz, l.vibratoDepth,
                  l.lowpassHz, l.duty};
    AddVoice(v, static_cast<std::size_t>(std::llround(l.start * rate)), rate, false, mix, noise);
  }

  const double secondsPerBeat = sound.tempo > 0.0 ? 60.0 / sound.tempo : 0.0;
  for (const Track& track : sound.tracks) {
    const double stepSeconds = track.stepBeats * secondsPerBeat;
    for (std::size_t i = 0; i < track.steps.size(); ++i) {
      const std::string& step = track.steps[i];
      // A hold that gets here is silent by itself: it was counted with the note before it, or
      // follows a rest or the start.
      if (step == "-" || step == ".") continue;
      std::size_t held = 1;  // the note sounds through the holds after it
      while (i + held < track.steps.size() && track.steps[i + held] == "-") ++held;
      // Noise ignores the frequency, but AddVoice divides by it, so it must not be 0.
      const double hz = track.wave == Wave::Noise ? 1.0 : NoteFrequency(step);
      // Releases ring past the note's steps (into the next loop when the piece loops).
      const Voice v{track.wave, hz, hz, false, static_cast<double>(held) * stepSeconds + track.envelope.release,
                    track.gain, track.envelope, 0.0, 0.0, track.lowpassHz, track.duty};
      // The start is computed from the step's index, so rounding to samples does not add up along
      // the track.
      AddVoice(v, static_cast<std::size_t>(std::llround(static_cast<double>(i) * stepSeconds * rate)), rate, sound.loop,
               mix, noise);
    }
  }

  if (!sound.loop) {
    // Effects start and end at rest: 2 ms fades keep their edges from clicking.
    const std::size_t fade = std::min<std::size_t>(total / 2, static_cast<std::size_t>(rate / 500));
    // The cap at half the length keeps the two fades from overlapping.
    for (std::size_t i = 0; i < fade; ++i) {
      const double g = static_cast<double>(i) / static_cast<double>(fade);
      mix[i] *= g;
      mix[total - 1 - i] *= g;
    }
  }
  double peak = 0.0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // A silent mix gets scale 0 instead of a division by zero. A loudest sample of 1.6 with a wanted
  // peak of 0.8 gives 0.5.
  const double scale = peak > 0.0 ? sound.peak / peak : 0.0;
  std::vector<float> out(total);
  for (std::size_t i = 0; i < total; ++i) out[i] = static_cast<float>(mix[i] * scale);
  return out;
}

}  // namespace soundgen
