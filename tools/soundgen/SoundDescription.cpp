/*
 * Reads the YAML description of sounds into plain structs and checks it on the way, so that Synth
 * can render them without checks of its own. LoadDescription parses the text and hands each entry
 * to ParseSound, which goes on to ParseLayer for effects or ParseTrack for music. The small
 * readers at the top check type and range and supply defaults. Problems are reported through Fail
 * on the node concerned, and the code relies on Fail not returning. One set of paths is shared by
 * the sounds of a file to find duplicates.
 */
#include "tools/soundgen/SoundDescription.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"
#include "tools/soundgen/Notes.h"

namespace soundgen {
namespace {

using engine::YamlNode;

// Reads a scalar as a finite number within min .. max, both included.
double Number(const YamlNode& node, double min, double max) {
  if (!node.IsScalar()) node.Fail("expected a number, got " + node.Describe());
  const std::string text(node.Scalar());
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up, so "440Hz" is refused. from_chars also reads "inf" and
  // "nan", hence the isfinite test.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    node.Fail("expected a number, got " + node.Describe());
  if (value < min || value > max) {
    std::ostringstream range;
    range << "the value " << value << " is outside " << min << " .. " << max;
    node.Fail(range.str());
  }
  return value;
}

// The fallback is returned as it is, without the range check, so a default has to be sensible by
// itself.
double Number(const YamlNode& map, const char* key, double fallback, double min, double max) {
  const YamlNode node = map.Find(key);
  return node ? Number(node, min, max) : fallback;
}

// Only the exact words "true" and "false" count; "yes" or "True" is an error.
bool Bool(const YamlNode& map, const char* key, bool fallback) {
  const YamlNode node = map.Find(key);
  if (!node) return fallback;
  if (node.Scalar() == "true") return true;
  if (node.Scalar() == "false") return false;
  node.Fail("expected true or false, got " + node.Describe());
}

// A missing node is reported on the map that should hold it. The result refers to the argument,
// often a temporary from Find, so callers must copy or use it within the same expression.
const YamlNode& Required(const YamlNode& node, const YamlNode& map, const char* key) {
  if (!node) map.Fail(std::string("missing \"") + key + "\"");
  return node;
}

Wave ParseWave(const YamlNode& node) {
  const std::string_view w = node.Scalar();
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  node.Fail("unknown wave " + node.Describe() + "; expected sine, square, triangle, saw or noise");
}

// A missing envelope gives the struct's defaults, and a partial one keeps them for the keys it
// leaves out.
Envelope ParseEnvelope(const YamlNode& node) {
  Envelope e;
  if (!node) return e;
  node.RequireOnlyKeys({"attack", "decay", "sustain", "release"});
  e.attack = Number(node, "attack", e.attack, 0.0, 10.0);
  e.decay = Number(node, "decay", e.decay, 0.0, 10.0);
  e.sustain = Number(node, "sustain", e.sustain, 0.0, 1.0);
  e.release = Number(node, "release", e.release, 0.0, 10.0);
  return e;
}

// "frequency: 440" or "frequency: [880, 220]" (a sweep from the first to the second).
void ParseFrequency(const YamlNode& node, Layer& layer) {
  if (node.IsSequence()) {
    if (node.size() != 2) node.Fail("expected [from, to] in Hz, got " + node.Describe());
    // The lower limit of 1 Hz matters to an exponential sweep, which divides the second frequency
    // by the first.
    layer.fromHz = Number(node[0], 1.0, 20000.0);
    layer.toHz = Number(node[1], 1.0, 20000.0);
  } else {
    // Equal ends mean a constant pitch, whichever kind of sweep is chosen.
    layer.fromHz = layer.toHz = Number(node, 1.0, 20000.0);
  }
}

// Reads one layer of an effect. `soundLength` must already be known, since it limits the layer's
// start and length.
Layer ParseLayer(const YamlNode& node, double soundLength) {
  node.RequireOnlyKeys({"wave", "frequency", "sweep", "start", "length", "gain", "envelope", "vibrato", "lowpass", "duty"});
  Layer l;
  l.wave = ParseWave(Required(node.Find("wave"), node, "wave"));
  // Pitched waves must name a frequency, while noise must not: its samples do not depend on the
  // phase, so a value there would have no effect.
  if (l.wave != Wave::Noise) {
    ParseFrequency(Required(node.Find("frequency"), node, "frequency"), l);
  } else if (node.Find("frequency")) {
    node.Find("frequency").Fail("noise has no frequency; colour it with \"lowpass\"");
  }
  // Without the key, linearSweep stays false, which is the exponential sweep.
  if (const YamlNode sweep = node.Find("sweep")) {
    if (sweep.Scalar() == "linear") {
      l.linearSweep = true;
    } else if (sweep.Scalar() != "exponential") {
      sweep.Fail("expected linear or exponential, got " + sweep.Describe());
    }
  }
  l.start = Number(node, "start", 0.0, 0.0, soundLength);
  // The layer lasts to the end of the sound by default and cannot be set to go past it: in a 0.5 s
  // sound, a start of 0.2 leaves 0.3 s.
  l.length = Number(node, "length", soundLength - l.start, 0.001, soundLength - l.start);
  l.gain = Number(node, "gain", 1.0, 0.0, 4.0);
  l.envelope = ParseEnvelope(node.Find("envelope"));
  // The defaults of 5 Hz and 0.01 apply once the map is present; with no map the depth stays 0,
  // which means no vibrato.
  if (const YamlNode vibrato = node.Find("vibrato")) {
    vibrato.RequireOnlyKeys({"rate", "depth"});
    l.vibratoHz = Number(vibrato, "rate", 5.0, 0.0, 100.0);
    l.vibratoDepth = Number(vibrato, "depth", 0.01, 0.0, 0.5);
  }
  l.lowpassHz = Number(node, "lowpass", 0.0, 0.0, 20000.0);
  // The limits keep a high and a low part in each cycle of a square wave.
  l.duty = Number(node, "duty", 0.5, 0.05, 0.95);
  return l;
}

// Reads one track and checks its steps, which stay as text; Render looks up their frequencies
// later.
Track ParseTrack(const YamlNode& node, Wave& waveOut) {
  node.RequireOnlyKeys({"wave", "gain", "step", "envelope", "lowpass", "duty", "notes"});
  Track t;
  t.wave = ParseWave(Required(node.Find("wave"), node, "wave"));
  waveOut = t.wave;
  t.gain = Number(node, "gain", t.gain, 0.0, 4.0);
  t.stepBeats = Number(node, "step", t.stepBeats, 0.0625, 16.0);
  t.envelope = ParseEnvelope(node.Find("envelope"));
  t.lowpassHz = Number(node, "lowpass", 0.0, 0.0, 20000.0);
  t.duty = Number(node, "duty", 0.5, 0.05, 0.95);
  const YamlNode notes = Required(node.Find("notes"), node, "notes");
  if (!notes.IsScalar()) notes.Fail("expected the notes as one text, got " + notes.Describe());
  t.line = notes.mark().line;
  // Splitting at white space lets the notes run over several lines. "C4 - | E4 ." gives four
  // steps, as the bar line takes no time.
  std::istringstream words{std::string(notes.Scalar())};
  for (std::string w; words >> w;) {
    if (w == "|") continue;  // bar lines are for the reader
    // NoteFrequency returns 0 for text that is no note. Refusing it here matters because Render
    // uses the frequency without testing it, and a zero would spoil the sweep's division.
    const bool ok = w == "-" || w == "." || (t.wave == Wave::Noise ? w == "x" : NoteFrequency(w) > 0.0);
    if (!ok)
      notes.Fail("\"" + w + "\" is not a step; expected a note such as C4 or F#3" +
                 std::string(t.wave == Wave::Noise ? " (noise tracks: x)" : "") + ", - to hold or . to rest");
    t.steps.push_back(w);
  }
  if (t.steps.empty()) notes.Fail("a track needs at least one step");
  return t;
}

// Accepts relative paths whose parts hold just letters, digits, '_' and '-', so dots, backslashes
// and file extensions are refused.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t at = 0;
  while (at <= path.size()) {
    // The last part has no slash after it, so the end of the text serves as one. For
    // "Audio/Sounds/collect" the cuts fall at 5, 12 and 20, and `at` = 21 then ends the loop.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, slash - at);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    at = slash + 1;
  }
  return true;
}

// Reads one sound, either an effect or music, and adds its path to `paths`, which must be the same
// set for the whole file.
Sound ParseSound(const YamlNode& node, std::set<std::string>& paths) {
  node.RequireOnlyKeys({"path", "length", "peak", "layers", "loop", "tempo", "tracks"});
  Sound s;
  const YamlNode path = Required(node.Find("path"), node, "path");
  s.path = std::string(path.Scalar());
  if (!SafePath(s.path))
    path.Fail("a path is folders and a name of letters, digits, '_' and '-' separated by '/', got " + path.Describe());
  // insert reports false when the path is already there.
  if (!paths.insert(s.path).second) path.Fail("the path \"" + s.path + "\" is described twice");
  s.peak = Number(node, "peak", s.peak, 0.01, 1.0);
  s.loop = Bool(node, "loop", false);
  const YamlNode layers = node.Find("layers");
  const YamlNode tracks = node.Find("tracks");
  if (layers && tracks) node.Fail("a sound has either layers (an effect) or tracks (music), not both");
  if (layers) {
    if (s.loop) node.Find("loop").Fail("only music (tracks) can loop");
    // Read before the layers, because ParseLayer needs it for its limits and defaults.
    s.length = Number(Required(node.Find("length"), node, "length"), 0.01, 30.0);
    if (!layers.IsSequence() || layers.size() == 0) layers.Fail("expected a list of layers");
    for (std::size_t i = 0; i < layers.size(); ++i) s.layers.push_back(ParseLayer(layers[i], s.length));
  } else if (tracks) {
    if (node.Find("length")) node.Find("length").Fail("music takes its length from tempo and steps");
    s.tempo = Number(Required(node.Find("tempo"), node, "tempo"), 20.0, 400.0);
    if (!tracks.IsSequence() || tracks.size() == 0) tracks.Fail("expected a list of tracks");
    // Negative means that no track has been read yet.
    double beats = -1.0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      Wave wave;
      Track t = ParseTrack(tracks[i], wave);
      const double trackBeats = static_cast<double>(t.steps.size()) * t.stepBeats;
      // Tracks may use different steps as long as the totals agree: 16 steps of 0.5 and 8 steps of
      // 1 both last 8 beats. The tolerance absorbs rounding in the products.
      if (beats >= 0.0 && std::fabs(trackBeats - beats) > 1e-9) {
        std::ostringstream m;
        m << "this track lasts " << trackBeats << " beats, the first one " << beats << "; tracks must line up";
        tracks[i].Fail(m.str());
      }
      beats = trackBeats;
      s.tracks.push_back(std::move(t));
    }
    // 8 beats at a tempo of 120 last 4 seconds.
    s.length = beats * 60.0 / s.tempo;
    if (s.length > 60.0) node.Fail("music longer than 60 seconds is not a short theme");
  } else {
    node.Fail("a sound needs \"layers\" (an effect) or \"tracks\" (music)");
  }
  return s;
}

}  // namespace

Description LoadDescription(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const engine::YamlDocument doc = engine::YamlDocument::Parse(text.str(), file);
    const YamlNode root = doc.root();
    root.RequireOnlyKeys({"rate", "sounds"});
    Description d;
    // The cast drops a fraction: 44100.5 becomes 44100.
    d.rate = static_cast<int>(Number(root, "rate", 44100, 8000, 96000));
    const YamlNode sounds = Required(root.Find("sounds"), root, "sounds");
    if (!sounds.IsSequence()) sounds.Fail("expected a list of sounds, got " + sounds.Describe());
    std::set<std::string> paths;
    for (std::size_t i = 0; i < sounds.size(); ++i) d.sounds.push_back(ParseSound(sounds[i], paths));
    return d;
  } catch (const engine::ResourceError& e) {
    // The same text goes out as a std::runtime_error, so callers need not know the engine's error
    // type.
    throw std::runtime_error(e.what());
  }
}

}  // namespace soundgen
