// Mixer groups and exposed parameters: units, clamping, chains, and what a missing name does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "NullDeviceFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Lowpass.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Builds Master with Music and Sound below it, and Steps below Sound. The members initialise in
// the order written, so the mixer must come first and Sound before Steps. The references point at
// groups inside the mixer and rely on later AddGroup calls not moving them.
struct Mixer : ::testing::Test {
  AudioMixer mixer{"Main"};
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  AudioMixerGroup& sound = mixer.AddGroup("Sound", mixer.master());
  AudioMixerGroup& steps = mixer.AddGroup("Steps", sound);
};

// A group's name must be new to the mixer and not empty, since FindGroup looks groups up by name
// alone.
TEST_F(Mixer, GroupsFormATreeUnderMaster) {
  EXPECT_EQ(mixer.master().name(), "Master");
  EXPECT_EQ(mixer.master().parent(), nullptr);
  EXPECT_EQ(steps.parent(), &sound);
  EXPECT_EQ(mixer.FindGroup("Steps"), &steps);
  EXPECT_EQ(mixer.FindGroup("Voices"), nullptr);
  EXPECT_THROW(mixer.AddGroup("Music", mixer.master()), std::invalid_argument);
  EXPECT_THROW(mixer.AddGroup("", mixer.master()), std::invalid_argument);
  // A parent, or a group to expose, must belong to the same mixer. The other mixer's master is
  // refused in both calls although it is a valid group of its own.
  AudioMixer other("Other");
  EXPECT_THROW(mixer.AddGroup("Foreign", other.master()), std::invalid_argument);
  EXPECT_THROW(mixer.ExposeParameter("x", other.master(), MixerParameter::Volume), std::invalid_argument);
}

// A group's effective volume is its own volume times that of each ancestor. For Steps this is 1 *
// 0.5 * 0.5 = 0.25, and for Music 1 * 0.5 = 0.5.
TEST_F(Mixer, VolumesMultiplyDownTheChainAndMuteSilences) {
  mixer.master().SetVolume(0.5f);
  sound.SetVolume(0.5f);
  steps.SetVolume(2.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(steps.volume(), 1.0f);
  EXPECT_FLOAT_EQ(steps.EffectiveVolume(), 0.25f);
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.5f);
  // Mute acts through the chain as a factor of zero: Steps below Sound falls silent, while its
  // neighbour Music keeps 0.5.
  sound.SetMute(true);
  EXPECT_FLOAT_EQ(steps.EffectiveVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.5f);
  // NaN has no order against the limits, so it cannot be clamped like 2.0 and is refused with an
  // exception.
  EXPECT_THROW(sound.SetVolume(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST_F(Mixer, ExposedLowpassIsInHertzAndClamped) {
  mixer.ExposeParameter("lowpass", music, MixerParameter::LowpassCutoff);
  float value = -1.0f;
  ASSERT_TRUE(mixer.GetFloat("lowpass", value));
  // A group nobody has touched reads the highest cutoff, which is the open filter. The -1 set
  // before shows that GetFloat really wrote the value.
  EXPECT_FLOAT_EQ(value, kLowpassMaxHz);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1000.0f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), 1000.0f);
  ASSERT_TRUE(mixer.GetFloat("lowpass", value));
  EXPECT_FLOAT_EQ(value, 1000.0f);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1.0f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMinHz);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 1e9f));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMaxHz);
  // Finite values outside the range are clamped, as 1 Hz and 1e9 Hz are above, but infinity
  // throws.
  EXPECT_THROW(mixer.SetFloat("lowpass", std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_TRUE(mixer.SetFloat("lowpass", 500.0f));
  // ClearFloat drops the 500 Hz set through the parameter, and the group is back at the cutoff it
  // started with.
  EXPECT_TRUE(mixer.ClearFloat("lowpass"));
  EXPECT_FLOAT_EQ(music.lowpassCutoff(), kLowpassMaxHz);
  // Exposed names are unique across the mixer, so the name stays taken even when the second group
  // is a different one.
  EXPECT_THROW(mixer.ExposeParameter("lowpass", sound, MixerParameter::LowpassCutoff), std::invalid_argument);
}

TEST_F(Mixer, UnknownParameterIsFalseAndLeavesTheValue) {
  // The 7 is a marker: a failed GetFloat must not write to its output, so callers can keep a
  // default there.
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
  // The gain is 10^(dB/20), so -20 dB gives 0.1 and -6.0206 dB gives 0.5. +6 dB would be about 2
  // and is clamped to 1; the two lowest cases count as silence.
  for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-80.0f, 0.0f},
                       Case{-200.0f, 0.0f}, Case{+6.0f, 1.0f}}) {
    SCOPED_TRACE(c.decibels);
    ASSERT_TRUE(mixer.SetFloat("musicVolume", c.decibels));
    EXPECT_NEAR(music.volume(), c.gain, 1e-4f);
  }
  // Going there and back: -12 dB is kept as a gain of about 0.251 and must read as -12 dB again,
  // within rounding.
  mixer.SetFloat("musicVolume", -12.0f);
  float value = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("musicVolume", value));
  EXPECT_NEAR(value, -12.0f, 1e-3f);
}

TEST_F(Mixer, LowpassGainFallsWithTheCutoffAndChainsMultiply) {
  EXPECT_FLOAT_EQ(music.EffectiveGainHF(), 1.0f);
  EXPECT_GT(LowpassGainHF(22000.0f), 0.998f);
  // With the cutoff at 5000 Hz the gain is the half-power point, the square root of 0.5, about
  // 0.707 or -3 dB.
  EXPECT_NEAR(LowpassGainHF(5000.0f), std::sqrt(0.5f), 1e-5f);
  float previous = 1.0f;
  // Halving from 20000 Hz gives eleven cutoffs down to about 19.5 Hz. Each gain must be strictly
  // below the one before, so a flat stretch in the curve fails as well as a rise.
  for (float hz = 20000.0f; hz >= 10.0f; hz *= 0.5f) {
    const float g = LowpassGainHF(hz);
    EXPECT_LT(g, previous) << hz;
    previous = g;
  }
  sound.SetLowpassCutoff(2000.0f);
  steps.SetLowpassCutoff(2000.0f);
  // Filters along the chain multiply as volumes do: Steps has its own 2000 Hz gain times the one
  // of its parent Sound.
  EXPECT_NEAR(steps.EffectiveGainHF(), LowpassGainHF(2000.0f) * LowpassGainHF(2000.0f), 1e-6f);
}

TEST_F(Mixer, AVolumeGlideMovesInAStraightLineAndEndsOnItsTarget) {
  music.SetVolume(0.8f);
  music.FadeVolume(0.2f, 0.6f);
  EXPECT_TRUE(music.fading());
  EXPECT_FLOAT_EQ(music.fadeTarget(), 0.2f);
  // Half of the 0.6 s has gone, so the volume is 0.8 + (0.2 - 0.8) * 0.5 = 0.5.
  mixer.Advance(0.3f);
  EXPECT_NEAR(music.volume(), 0.5f, 1e-6f) << "half way";
  // Zero, negative and NaN times are ignored without an exception, and the glide stays pending
  // where it was.
  mixer.Advance(0.0f);
  mixer.Advance(-1.0f);
  mixer.Advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(music.volume(), 0.5f, 1e-6f) << "no time, no move";
  // This brings the sum to 0.8 s for a glide of 0.6 s; the surplus is dropped and the volume rests
  // exactly on 0.2.
  mixer.Advance(0.5f);
  EXPECT_FLOAT_EQ(music.volume(), 0.2f) << "never past the target";
  EXPECT_FALSE(music.fading());
  EXPECT_FLOAT_EQ(music.fadeTarget(), 0.2f);

  // A new glide starts from where the running one has got to.
  music.FadeVolume(1.0f, 1.0f);
  // From 0.2 towards 1 the glide is at 0.6 after half its second. The next one leaves from 0.6
  // towards 0, so half a second later the volume is 0.3.
  mixer.Advance(0.5f);
  music.FadeVolume(0.0f, 1.0f);
  mixer.Advance(0.5f);
  EXPECT_NEAR(music.volume(), 0.3f, 1e-6f);
}

TEST_F(Mixer, AVolumeGlideIsClampedSetAtOnceWithoutTimeAndEndedBySetVolume) {
  struct Case {
    const char* name;
    float target, seconds;
    float volumeAfterwards;  // right after FadeVolume
    bool fading;
  };
  // With no time or negative time the target is set at once and no glide runs. The other two still
  // read 1.0, the starting volume, because nothing has advanced yet. For "above 1" the target is
  // clamped to 1, so the group counts as fading although its volume will not change.
  for (const Case c : {Case{"no time", 0.4f, 0.0f, 0.4f, false}, Case{"negative time", 0.3f, -2.0f, 0.3f, false},
                       Case{"above 1", 2.0f, 0.5f, 1.0f, true}, Case{"below 0", -1.0f, 0.5f, 1.0f, true}}) {
    SCOPED_TRACE(c.name);
    // SetVolume also ends a glide left over from the case before, so each case starts from 1.
    sound.SetVolume(1.0f);
    sound.FadeVolume(c.target, c.seconds);
    EXPECT_FLOAT_EQ(sound.volume(), c.volumeAfterwards);
    EXPECT_EQ(sound.fading(), c.fading);
    mixer.Advance(1.0f);
    EXPECT_FLOAT_EQ(sound.volume(), std::clamp(c.target, 0.0f, 1.0f));
  }
  sound.FadeVolume(0.0f, 1.0f);
  mixer.Advance(0.25f);
  // The glide stands at 0.675 here. If SetVolume left it running, the next Advance would pull the
  // volume down to 0.
  sound.SetVolume(0.9f);
  EXPECT_FALSE(sound.fading());
  mixer.Advance(1.0f);
  EXPECT_FLOAT_EQ(sound.volume(), 0.9f) << "SetVolume ended the glide";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both arguments are checked before anything changes, so the volume is still 0.9 after the two
  // exceptions.
  EXPECT_THROW(sound.FadeVolume(nan, 1.0f), std::invalid_argument);
  EXPECT_THROW(sound.FadeVolume(0.5f, std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_FLOAT_EQ(sound.volume(), 0.9f);
}

// The device moves glides on with each frame's real time, so a duck under a pause (game time
// stopped) still happens while the source plays on.
struct MixerOnDevice : NullDeviceFixture {
  // Members of a derived fixture are destroyed before the base destructor runs, so this mixer goes
  // while the device and the world with its sources still exist. That works because a dying mixer
  // unroutes its sources.
  AudioMixer mixer{"Main"};
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
};

TEST_F(MixerOnDevice, GlidesRunOnRealTimeAndReachThePlayingSources) {
  const auto clip = MakeClip(2.0f);
  AudioSource& source = MakeSource(clip.get());
  source.SetLoop(true);
  source.SetOutputAudioMixerGroup(&music);
  source.Play();
  Frames(1);

  world.clock().timeScale = 0.0f;  // the game paused
  music.FadeVolume(0.25f, 0.5f);   // 30 frames
  Frames(15);
  // After 15 of 30 frames the volume is half way from 1 to 0.25, which is 0.625. On game time, now
  // standing still, it would still be 1.
  EXPECT_NEAR(music.volume(), 0.625f, 1e-4f);
  Frames(15);
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.25f);
  EXPECT_TRUE(source.isPlaying()) << "ducked, not paused";

  world.clock().timeScale = 1.0f;
  // At 60 frames a second 0.25 s is 15 frames, so the glide must be over exactly when the next
  // Frames call returns.
  music.FadeVolume(1.0f, 0.25f);
  Frames(15);
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
  EXPECT_FALSE(music.fading());
}

TEST(MixerLifetime, DestroyingAMixerUnroutesItsSources) {
  World world;
  // The source belongs to the world and outlives the mixer in the inner block. Without the
  // unrouting it would be left with a pointer to a destroyed group.
  AudioSource& source = world.CreateObject("s").AddComponent<AudioSource>();
  {
    AudioMixer mixer("Temporary");
    source.SetOutputAudioMixerGroup(&mixer.master());
  }
  EXPECT_EQ(source.outputAudioMixerGroup(), nullptr);
}

}  // namespace
