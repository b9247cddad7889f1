// Mixers described in YAML: the layout, the exposed parameters, and errors at the line.

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/resources/ResourceError.h"

using namespace engine;

namespace {

// The mixer comes from text alone, so no file is read; the path is there for error messages and
// "main" becomes the mixer's name. Groups must be listed after their parent, which is why Sound
// stands before Steps.
TEST(MixerAsset, GroupsAndExposedParameters) {
  const auto mixer = ParseAudioMixer(R"(
groups:
  - {name: Music, lowpass: 800}
  - {name: Sound, volume: 0.5}
  - {name: Steps, parent: Sound, mute: true}
exposed:
  - {name: lowpass, group: Music, parameter: lowpass}
  - {name: soundVolume, group: Sound, parameter: volume}
)",
                                     "Audio/Mixers/main.yaml", "main");
  EXPECT_EQ(mixer->name(), "main");
  // Three groups are described and the fourth is Master, which a mixer has without being told.
  ASSERT_EQ(mixer->groups().size(), 4u);
  EXPECT_EQ(mixer->FindGroup("Steps")->parent(), mixer->FindGroup("Sound"));
  EXPECT_TRUE(mixer->FindGroup("Steps")->mute());
  float value = 0.0f;
  ASSERT_TRUE(mixer->GetFloat("lowpass", value));
  EXPECT_FLOAT_EQ(value, 800.0f);
  ASSERT_TRUE(mixer->GetFloat("soundVolume", value));
  // The description gives volume as a linear gain, but an exposed volume reads in decibels: 20 *
  // log10(0.5) is about -6.02.
  EXPECT_NEAR(value, -6.02f, 0.01f);
}

// Lines and columns count from 1. An unknown key is reported where the key starts (column 19 for
// "colour"), a bad value where the value starts (column 27 for "Sound"). Messages are matched as
// substrings, so a case may check just a part.
TEST(MixerAsset, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"groups:\n  - {name: Music, colour: red}\n", "main.yaml:2:19: unknown key \"colour\""},
      {"groups:\n  - {name: Steps, parent: Sound}\n", "main.yaml:2:27: no group \"Sound\" above this line"},
      {"groups:\n  - {name: Music}\n  - {name: Music}\n", "main.yaml:3:12: a second group \"Music\""},
      {"groups:\n  - {name: Music, volume: 2}\n", "is outside"},
      {"groups:\n  - {name: Music, lowpass: fast}\n", "expected a number"},
      {"exposed:\n  - {name: x, group: Master, parameter: reverb}\n", "unknown parameter \"reverb\""},
      {"exposed:\n  - {name: x, group: Master, parameter: volume}\n  - {name: x, group: Master, parameter: lowpass}\n",
       "a second parameter \"x\""},
  };
  for (const Case& c : cases) {
    try {
      ParseAudioMixer(c.text, "Audio/Mixers/main.yaml", "main");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
