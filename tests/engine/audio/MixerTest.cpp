// Mixer groups and exposed parameters: units, clamping, chains, and what a missing name does.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Lowpass.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Mixer : ::testing::Test {
  AudioMixer mixer{"Main"};
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  AudioMixerGroup& sound = mixer.AddGroup("Sound", mixer.master());
  AudioMixerGroup& steps = mixer.AddGroup("Steps", sound);
};

TEST_F(Mixer, GroupsFormATreeUnderMaster) {
  EXPECT_EQ(mixer.master().name(), "Master");
  EXPECT_EQ(mixer.master().parent(), nullptr);
  EXPECT_EQ(steps.parent(), &sound);
  EXPECT_EQ(mixer.FindGroup("Steps"), &steps);
  EXPECT_EQ(mixer.FindGroup("Voices"), nullptr);
  EXPECT_THROW(mixer.AddGroup("Music", mixer.master()), std::invalid_argument);
  EXPECT_THROW(mixer.AddGroup("", mixer.master()), std::invalid_argument);
  AudioMixer other("Other");
  EXPECT_THROW(mixer.AddGroup("Foreign", other.master()), std::invalid_argument);
  EXPECT_THROW(mixer.ExposeParameter("x", other.master(), MixerParameter::Volume), std::invalid_argument);
}

TEST_F(Mixer, VolumesMultiplyDownTheChainAndMuteSilences) {
  mixer.master().SetVolume(0.5f);
  sound.SetVolume(0.5f);
  steps.SetVolume(2.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(steps.volume(), 1.0f);
  EXPECT_FLOAT_EQ(steps.EffectiveVolume(), 0.25f);
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.5f);
  sound.SetMute(true);
  EXPECT_FLOAT_EQ(steps.EffectiveVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.5f);
  EXPECT_THROW(sound.SetVolume(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST_F(Mixer, ExposedLowpassIsInHertzAndClamped) {
  mixer.ExposeParameter("lowpass", music, MixerParameter::LowpassCutoff);
  float value = -1.0f;
  ASSERT_TRUE(mixer.GetFloat("lowpass", value));
  EXPECT_FLOAT_EQ(value, kLowpassMaxHz);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1000.0f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), 1000.0f);
  ASSERT_TRUE(mixer.GetFloat("lowpass", value));
  EXPECT_FLOAT_EQ(value, 1000.0f);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1.0f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMinHz);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1e9f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMaxHz);
  EXPECT_THROW(mixer.SetFloat("lowpass", std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 500.0f));
  EXPECT_TRUE(mixer.ClearFloat("lowpass"));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMaxHz);
  EXPECT_THROW(mixer.ExposeParameter("lowpass", sound, MixerParameter::LowpassCutoff), std::invalid_argument);
}

TEST_F(Mixer, UnknownParameterIsFalseAndLeavesTheValue) {
  float value = 7.0f;
  EXPECT_FALSE(mixer.SetFloat("lowpass", 100.0f));
  EXPECT_FALSE(mixer.GetFloat("lowpass", value));
  EXPECT_FALSE(mixer.ClearFloat("lowpass"));
  EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(Mixer, ExposedVolumeIsInDecibels) {
  mixer.ExposeParameter("musicVolume", music, MixerParameter::Volume);
  struct Case {
    float decibels;
    float gain;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-80.0f, 0.0f},
                       Case{-200.0f, 0.0f}, Case{+6.0f, 1.0f}}) {
    SCOPED_TRACE(c.decibels);
    ASSERT_TRUE(mixer.SetFloat("musicVolume", c.decibels));
    EXPECT_NEAR(music.volume(), c.gain, 1e-4f);
  }
  mixer.SetFloat("musicVolume", -12.0f);
  float value = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("musicVolume", value));
  EXPECT_NEAR(value, -12.0f, 1e-3f);
}

TEST_F(Mixer, LowpassGainFallsWithTheCutoffAndChainsMultiply) {
  EXPECT_FLOAT_EQ(music.EffectiveGainHF(), 1.0f);
  EXPECT_GT(LowpassGainHF(22000.0f), 0.998f);
  EXPECT_NEAR(LowpassGainHF(5000.0f), std::sqrt(0.5f), 1e-5f);
  float previous = 1.0f;
  for (float hz = 20000.0f; hz >= 10.0f; hz *= 0.5f) {
    const float g = LowpassGainHF(hz);
    EXPECT_LT(g, previous) << hz;
    previous = g;
  }
  sound.SetLowpassCutoff(2000.0f);
  steps.SetLowpassCutoff(2000.0f);
  EXPECT_NEAR(steps.EffectiveGainHF(), LowpassGainHF(2000.0f) * LowpassGainHF(2000.0f), 1e-6f);
}

TEST(MixerLifetime, DestroyingAMixerUnroutesItsSources) {
  World world;
  AudioSource& source = world.CreateObject("s").AddComponent<AudioSource>();
  {
    AudioMixer mixer("Temporary");
    source.SetOutputAudioMixerGroup(&mixer.master());
  }
  EXPECT_EQ(source.outputAudioMixerGroup(), nullptr);
}

}  // namespace
