// The sounds soundgen made at build time: every described sound is a clip of its length, and
// the description reader refuses bad descriptions naming the line and the problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/resources/ResourceStore.h"
#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/Synth.h"

using namespace engine;

namespace {

// Reads the description and the generated clips side by side, so content left over from an older
// description shows up as a wrong length, rate or peak.
TEST(Soundgen, EveryDescribedSoundLoadsWithItsLength) {
  const soundgen::Description description = soundgen::LoadDescription(ORVANE_SOUNDS_DESCRIPTION);
  ResourceStore store(ORVANE_GENERATED_CONTENT_DIR);
  AudioClipLibrary clips(store);
  for (const soundgen::Sound& sound : description.sounds) {
    SCOPED_TRACE(sound.path);
    const AudioClip& clip = clips.Load(sound.path);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), description.rate);
    // The length may be off by one sample, since a length in seconds need not be a whole number of
    // samples.
    EXPECT_NEAR(clip.length(), sound.length, 1.0 / description.rate);
    const auto [low, high] = std::minmax_element(clip.data().begin(), clip.data().end());
    // The peak is the larger distance from zero on either side. Extremes of -16384 and 16000 give
    // 16384 / 32767, about 0.5. Negating happens in int, so -32768 does not overflow.
    const double peak = std::max(-*low, static_cast<int>(*high)) / 32767.0;
    EXPECT_NEAR(peak, sound.peak, 0.01);
  }
}

// These names must exist in the generated content, so renaming or dropping one in the description
// fails here.
TEST(Soundgen, TheGameFindsItsSounds) {
  ResourceStore store(ORVANE_GENERATED_CONTENT_DIR);
  AudioClipLibrary clips(store);
  for (const char* name : {"collect", "wrong_colour", "hit", "grow", "shrink", "gate", "springboard", "jump", "land",
                           "footstep", "win", "lose", "button"})
    EXPECT_NO_THROW(clips.Load(std::string("Audio/Sounds/") + name)) << name;
  const AudioClip& theme = clips.Load("Audio/Music/main_theme");
  EXPECT_GE(theme.length(), 2.0f);
  EXPECT_LE(theme.length(), 10.0f);
  // Seamless: the last sample runs into the first as any two neighbours do.
  const auto& s = theme.data();
  // A click at the loop point would be a jump from the last sample to the first. The largest step
  // between neighbours inside the theme serves as the measure, so no fixed threshold is needed.
  int largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(Soundgen, LoopingMusicCarriesRingingNotesIntoTheStart) {
  // At 60 beats a minute each one-beat step lasts a second: a rest, then A4 from 1 s to 2 s. The
  // release runs on to 2.5 s, and looping must mix that tail into the first half second, where the
  // rest would otherwise be silent.
  soundgen::Sound theme;
  theme.loop = true;
  theme.tempo = 60.0;
  theme.peak = 1.0;
  soundgen::Track t;
  t.wave = soundgen::Wave::Sine;
  t.stepBeats = 1.0;
  t.envelope = {0.001, 0.0, 1.0, 0.5};
  t.steps = {".", "A4"};  // the last note's release rings for 0.5 s past the end
  theme.tracks.push_back(t);
  // Two steps of one second make 2 s, which at 8000 Hz is the 16000 samples expected below.
  theme.length = 2.0;
  const std::vector<float> samples = soundgen::Render(theme, 8000);
  ASSERT_EQ(samples.size(), 16000u);
  float early = 0.0f;
  // The first 2000 samples are 0.25 s, well inside the tail that was carried round.
  for (std::size_t i = 0; i < 2000; ++i) early = std::max(early, std::fabs(samples[i]));
  EXPECT_GT(early, 0.1f);
  theme.loop = false;
  early = 0.0f;
  const std::vector<float> once = soundgen::Render(theme, 8000);
  for (std::size_t i = 0; i < 2000; ++i) early = std::max(early, std::fabs(once[i]));
  // Without the loop the tail is cut off at the end, so the opening rest is exactly zero and the
  // sound found above can only have come from the wrap.
  EXPECT_EQ(early, 0.0f);
}

struct BadDescription {
  const char* name;
  const char* text;
  const char* message;
};

// Lets the test library print a failing case by its name; for a plain struct it would fall back to
// dumping raw bytes.
void PrintTo(const BadDescription& c, std::ostream* os) { *os << c.name; }

class SoundgenBad : public ::testing::TestWithParam<BadDescription> {};

TEST_P(SoundgenBad, NamesTheLineAndTheProblem) {
  audio_test::TempFolder folder;
  const std::string file = (folder.path / "bad.yaml").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadDescription opens it.
  std::ofstream(file) << GetParam().text;
  try {
    soundgen::LoadDescription(file);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // message begins with the file name and a colon.
    EXPECT_EQ(what.rfind(file + ":", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

const BadDescription kBadDescriptions[] = {
    {"UnknownKey", "sounds:\n  - path: a\n    length: 1\n    colour: red\n    layers: [{wave: sine, frequency: 1}]\n",
     ":4:5: unknown key \"colour\""},
    {"UnknownWave", "sounds:\n  - path: a\n    length: 1\n    layers: [{wave: pulse, frequency: 1}]\n", "unknown wave"},
    {"NotANumber", "sounds:\n  - path: a\n    length: long\n    layers: [{wave: sine, frequency: 1}]\n",
     ":3:13: expected a number"},
    {"OutOfRange", "sounds:\n  - path: a\n    length: 1\n    layers: [{wave: sine, frequency: 90000}]\n", "outside"},
    {"LayerPastTheEnd", "sounds:\n  - path: a\n    length: 1\n    layers: [{wave: sine, frequency: 9, start: 2}]\n",
     "outside"},
    {"UnsafePath", "sounds:\n  - path: ../../etc/x\n    length: 1\n    layers: [{wave: sine, frequency: 9}]\n",
     "a path is folders"},
    {"TwicePath",
     "sounds:\n  - {path: a, length: 1, layers: [{wave: sine, frequency: 9}]}\n"
     "  - {path: a, length: 1, layers: [{wave: sine, frequency: 9}]}\n",
     "described twice"},
    {"BadNote", "sounds:\n  - path: m\n    tempo: 120\n    tracks: [{wave: sine, notes: \"C4 H4\"}]\n",
     "\"H4\" is not a step"},
    {"TracksOutOfStep",
     "sounds:\n  - path: m\n    tempo: 120\n    tracks:\n      - {wave: sine, notes: \"C4 D4\"}\n"
     "      - {wave: sine, notes: \"C4\"}\n",
     ":6:9: this track lasts 0.5 beats"},
    {"NeitherLayersNorTracks", "sounds:\n  - path: a\n    length: 1\n", "needs \"layers\""},
    {"LoopingEffect", "sounds:\n  - {path: a, length: 1, loop: true, layers: [{wave: sine, frequency: 9}]}\n",
     "only music"},
    {"NoiseWithPitch", "sounds:\n  - {path: a, length: 1, layers: [{wave: noise, frequency: 9}]}\n", "noise has no frequency"},
    {"NoSounds", "rate: 44100\n", "missing \"sounds\""},
    {"BrokenYaml", "sounds: [\n", "bad.yaml:"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Descriptions, SoundgenBad, ::testing::ValuesIn(kBadDescriptions),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
