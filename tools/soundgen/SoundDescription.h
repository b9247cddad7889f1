#pragma once
// The description soundgen reads (sounds.yaml): sound effects as layers of oscillators and
// noise, and looping music as note sequences. See sounds.yaml for the format in use.

#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain as a level 0..1 held until the release.
struct Envelope {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

/// One voice of a sound effect, sounding from `start` for `length` seconds.
struct Layer {
  Wave wave = Wave::Sine;
  double fromHz = 440.0;   ///< frequency at the layer's start
  double toHz = 440.0;     ///< frequency at its end (a pitch sweep when different)
  bool linearSweep = false;  ///< false: exponential (even in pitch)
  double start = 0.0;
  double length = 0.0;
  double gain = 1.0;
  Envelope envelope;
  double vibratoHz = 0.0;     ///< pitch wobble rate
  double vibratoDepth = 0.0;  ///< as a fraction of the frequency
  double lowpassHz = 0.0;     ///< one-pole low-pass, 0 = none
  double duty = 0.5;          ///< square waves: the high part of a cycle
};

/// One track of a piece: a note per step ("C4", "F#3"; "-" holds the previous note, "." rests;
/// noise tracks use "x" for a hit).
struct Track {
  Wave wave = Wave::Triangle;
  double gain = 0.3;
  double stepBeats = 0.5;
  Envelope envelope;
  double lowpassHz = 0.0;
  double duty = 0.5;
  std::vector<std::string> steps;
  int line = 0;  ///< where the notes are written, for messages
};

struct Sound {
  std::string path;    ///< resource path without extension: "Audio/Sounds/collect"
  double length = 0.0; ///< seconds (music: from tempo and steps)
  double peak = 0.8;   ///< the loudest sample after normalising, 0..1
  bool loop = false;   ///< music: rendered so that the end runs into the start
  double tempo = 0.0;  ///< music: beats per minute
  std::vector<Layer> layers;
  std::vector<Track> tracks;
};

struct Description {
  int rate = 44100;
  std::vector<Sound> sounds;
};

/// Reads a description; std::runtime_error "file:line:column: problem" on anything wrong.
Description LoadDescription(const std::string& file);

}  // namespace soundgen
