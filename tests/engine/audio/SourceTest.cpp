// Sources on the null device: playback state, time, delay, pause, loop, pitch, the ways
// playback ends, and the device's voice pool with its stealing rule.

#include <gtest/gtest.h>

#include "NullDeviceFixture.h"
#include "engine/audio/AudioError.h"

using namespace engine;

namespace {

using Source = NullDeviceFixture;

// The fixture steps the device in frames of 1/60 s, so clip lengths turn into frame counts: 0.5 s
// is 30 frames, and 15 of them bring the position to 0.25 s. Most checks in the tests below rest
// on this conversion, with a frame or two of slack.
TEST_F(Source, PlaysForTheClipsLengthThenStops) {
  auto clip = MakeClip(0.5f);
  AudioSource& source = MakeSource(clip.get());
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FALSE(source.isVirtual());
  Frames(15);
  EXPECT_NEAR(source.time(), 0.25f, 0.02f);
  // FramesUntilStopped counts from here, so the 15 frames already run are added back before
  // comparing with the full 30.
  const int frames = FramesUntilStopped(source);
  EXPECT_NEAR(15 + frames, 30, 1);
  EXPECT_FALSE(source.isPlaying());
  // A finished source goes back to position 0 instead of resting at the clip's end, and it gives
  // its voice back to the device.
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  EXPECT_EQ(device->stats().voicesInUse, 0);
}

TEST_F(Source, PitchScalesTheRunningTime) {
  auto clip = MakeClip(1.0f);
  AudioSource& source = MakeSource(clip.get());
  source.SetPitch(2.0f);
  source.Play();
  // At pitch 2 the 1 s clip is consumed twice as fast: 60 frames / 2 = 30.
  EXPECT_NEAR(FramesUntilStopped(source), 30, 1);
  source.SetPitch(-1.0f);  // no reverse play: the lowest pitch
  EXPECT_FLOAT_EQ(source.pitch(), 0.01f);
}

TEST_F(Source, LoopingPlaysOnUntilLoopIsCleared) {
  auto clip = MakeClip(0.25f);
  AudioSource& source = MakeSource(clip.get());
  source.SetLoop(true);
  source.Play();
  // 50 frames are three full passes of 15 plus 5 more, so the position has to wrap: about 5/60 =
  // 0.083 s into the fourth pass, below the clip's 0.25 s.
  Frames(50);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_LT(source.time(), 0.25f);
  source.SetLoop(false);
  // Clearing the loop doesn't cut the sound. The pass under way runs to its end, which takes at
  // most 15 frames, with one frame of slack.
  EXPECT_LE(FramesUntilStopped(source), 16);
}

TEST_F(Source, DelayCountsAsPlayingAndStartsLater) {
  auto clip = MakeClip(0.5f);
  AudioSource& source = MakeSource(clip.get());
  source.PlayDelayed(0.25f);
  EXPECT_TRUE(source.isPlaying());
  // The 0.25 s delay lasts 15 frames, so after 10 the source is still waiting. It reports itself
  // as playing, yet its position is 0 and it takes no voice from the pool.
  Frames(10);
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  EXPECT_EQ(device->stats().voicesInUse, 0);
  // The delay comes on top of the clip: 15 frames of waiting plus 30 of sound make 45.
  EXPECT_NEAR(10 + FramesUntilStopped(source), 45, 2);
  EXPECT_THROW(source.PlayDelayed(-1.0f), std::invalid_argument);
}

TEST_F(Source, PauseHoldsThePositionAndTheDelay) {
  auto clip = MakeClip(0.5f);
  AudioSource& source = MakeSource(clip.get());
  source.Play();
  Frames(6);
  const float at = source.time();
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // 60 frames are twice the clip's whole length, so a clock that ran on during the pause would
  // have ended the playback.
  Frames(60);
  EXPECT_FLOAT_EQ(source.time(), at);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  // Only unpaused frames count: the 6 before the pause and those after it add up to the clip's 30.
  EXPECT_NEAR(6 + FramesUntilStopped(source), 30, 1);

  // The same check for a pause that falls inside the delay. Half of the 30-frame delay has passed
  // when the pause begins, and the 120 paused frames would outlast the other 15 and the clip's 30.
  // The unpaused frames must still total 30 + 30 = 60.
  source.PlayDelayed(0.5f);
  Frames(15);
  source.Pause();
  Frames(120);
  source.UnPause();
  EXPECT_NEAR(15 + FramesUntilStopped(source), 60, 2);
}

TEST_F(Source, SetTimeMovesThePosition) {
  auto clip = MakeClip(1.0f);
  AudioSource& source = MakeSource(clip.get());
  source.SetTime(0.5f);  // stopped: nothing to move
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.Play();
  source.SetTime(0.75f);
  EXPECT_FLOAT_EQ(source.time(), 0.75f);
  // From 0.75 s a quarter of a second is left, which is 15 frames.
  EXPECT_NEAR(FramesUntilStopped(source), 15, 1);
}

TEST_F(Source, PlaybackEndsOnStopNewClipDisableAndDestroy) {
  // At 2 s the clips far outlast the 2 frames run in each round, so only the case's own action can
  // end the playback.
  auto clip = MakeClip(2.0f);
  auto other = MakeClip(2.0f, "other");
  AudioSource& source = MakeSource(clip.get());
  // One way to end playback. Each action must leave the source able to play again, because the
  // loop reuses the same source for the next case.
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  // NewClip sets whichever of the two clips is not in use, so it is a real change. The last two
  // cases switch off and on again at once: the next round can play, and the checks show that
  // switching back on does not resume the sound.
  const Case cases[] = {
      {"Stop", [&] { source.Stop(); }},
      {"NewClip", [&] { source.SetClip(source.clip() == clip.get() ? other.get() : clip.get()); }},
      {"Disable", [&] {
         source.SetEnabled(false);
         source.SetEnabled(true);
       }},
      {"DeactivateObject", [&] {
         source.gameObject().SetActive(false);
         source.gameObject().SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source.Play();
    Frames(2);
    ASSERT_TRUE(source.isPlaying());
    c.end();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device->stats().voicesInUse, 0);
  }
  source.Play();
  // Destruction comes last because the source reference is dead afterwards; from here only the
  // device's counters may be read.
  world.DestroyImmediate(source.gameObject());
  EXPECT_EQ(device->stats().voicesInUse, 0);
}

TEST_F(Source, PlayOnAwakePlaysWhenEnabled) {
  auto clip = MakeClip(1.0f);
  GameObject& object = world.CreateObject("music");
  // The object is inactive before the component is added, so the clip and the flag can be set
  // while the source is not yet enabled. The activation below is then the moment that starts the
  // sound.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(clip.get());
  source.SetPlayOnAwake(true);
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(Source, DestroyingThePlayingClipStopsAndClearsTheSource) {
  auto clip = MakeClip(1.0f);
  AudioSource& source = MakeSource(clip.get());
  source.Play();
  Frames(2);
  // The source holds a plain pointer to the clip, so the clip's destruction has to reach every
  // source playing it: the pointer becomes null and the playback ends.
  clip.reset();
  EXPECT_EQ(source.clip(), nullptr);
  EXPECT_FALSE(source.isPlaying());
  // Further frames must run without touching the samples that were freed.
  Frames(2);
}

TEST_F(Source, NothingPlaysWithoutClipOrWhileDisabled) {
  AudioSource& empty = MakeSource(nullptr);
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  auto clip = MakeClip(1.0f);
  AudioSource& disabled = MakeSource(clip.get());
  disabled.SetEnabled(false);
  disabled.Play();
  // PlayDelayed is tried as well because a waiting source already counts as playing; a disabled
  // one must not even start to wait.
  disabled.PlayDelayed(0.5f);
  EXPECT_FALSE(disabled.isPlaying());
}

TEST_F(Source, SettersClampAndRefuseNonFiniteNumbers) {
  AudioSource& s = MakeSource(nullptr);
  s.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  s.SetPriority(999);
  EXPECT_EQ(s.priority(), 256);
  s.SetSpatialBlend(-2.0f);
  EXPECT_FLOAT_EQ(s.spatialBlend(), 0.0f);
  s.SetMaxDistance(10.0f);
  // The new minimum of 20 lies above the maximum of 10. The setters must keep the maximum strictly
  // greater whatever the order of calls.
  s.SetMinDistance(20.0f);
  EXPECT_GT(s.maxDistance(), s.minDistance());
  s.SetDopplerLevel(9.0f);
  EXPECT_FLOAT_EQ(s.dopplerLevel(), 5.0f);
  // Comparisons with NaN are false, so a plain clamp could let it through. The setters throw
  // instead of clamping it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(s.SetVolume(nan), std::invalid_argument);
  EXPECT_THROW(s.SetPitch(nan), std::invalid_argument);
  EXPECT_THROW(s.SetMinDistance(nan), std::invalid_argument);
  // The first key is valid and the second is not: one bad key is enough to refuse the whole curve.
  const Vector2 badKeys[] = {{0.0f, 1.0f}, {nan, 0.0f}};
  EXPECT_THROW(s.SetRolloffCurve(badKeys), std::invalid_argument);
}

// Between two keys the gain is interpolated: 0.25 is halfway from gain 1 to 0.8 and gives 0.9, and
// 0.75 is halfway from 0.8 to 0 and gives 0.4. Left of the first key and right of the last one,
// the end key's gain holds.
TEST(RolloffCurve, StraightLinesBetweenKeysHeldOutside) {
  const Vector2 keys[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.8f}};  // unsorted on purpose
  struct Case {
    float x;
    float gain;
  };
  for (const Case c : {Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{0.25f, 0.9f}, Case{0.5f, 0.8f}, Case{0.75f, 0.4f},
                       Case{1.0f, 0.0f}, Case{3.0f, 0.0f}}) {
    EXPECT_NEAR(EvaluateRolloffCurve(keys, c.x), c.gain, 1e-6f) << c.x;
  }
  // A curve without keys leaves the sound at full gain.
  EXPECT_FLOAT_EQ(EvaluateRolloffCurve({}, 0.3f), 1.0f);
}

// --- The voice pool -------------------------------------------------------------------------

struct Pool : NullDeviceFixture {
  // With two voices the third source to play already has to compete for one.
  Pool() : NullDeviceFixture(2) {}
};

TEST_F(Pool, StealsTheOldestOfEqualPriorityAndGivesItBackLater) {
  auto longClip = MakeClip(2.0f);
  auto shortClip = MakeClip(0.25f);
  AudioSource& first = MakeSource(longClip.get(), "first");
  AudioSource& second = MakeSource(longClip.get(), "second");
  AudioSource& third = MakeSource(shortClip.get(), "third");
  first.Play();
  // A frame between the calls gives each source a different age, which is what the rule picks by
  // when priority and volume are equal.
  Frames(1);
  second.Play();
  Frames(1);
  third.Play();
  EXPECT_TRUE(first.isVirtual());
  EXPECT_FALSE(second.isVirtual());
  EXPECT_FALSE(third.isVirtual());
  EXPECT_EQ(device->stats().steals, 1);
  EXPECT_EQ(device->stats().virtualSources, 1);
  // The stolen source keeps time and takes the voice the short one frees.
  const float before = first.time();
  // 30 frames are 0.5 s, twice the short clip's length, so its voice is free after about half of
  // them. The position of the first source must advance by the full 0.5 s, including the time it
  // was virtual.
  Frames(30);
  EXPECT_FALSE(third.isPlaying());
  EXPECT_FALSE(first.isVirtual());
  EXPECT_NEAR(first.time(), before + 0.5f, 0.05f);
}

TEST_F(Pool, PriorityDecidesWhoIsStolen) {
  auto clip = MakeClip(2.0f);
  AudioSource& important = MakeSource(clip.get(), "important");
  AudioSource& minor = MakeSource(clip.get(), "minor");
  AudioSource& newcomer = MakeSource(clip.get(), "newcomer");
  AudioSource& trivial = MakeSource(clip.get(), "trivial");
  // A lower number is more important. The newcomer keeps the default of 128, which places it
  // between these sources.
  important.SetPriority(0);
  minor.SetPriority(200);
  trivial.SetPriority(255);
  important.Play();
  minor.Play();
  Frames(1);
  newcomer.Play();  // 128 beats 200
  EXPECT_TRUE(minor.isVirtual());
  EXPECT_FALSE(important.isVirtual());
  EXPECT_FALSE(newcomer.isVirtual());
  trivial.Play();  // 255 steals from nobody: it plays virtually
  EXPECT_TRUE(trivial.isVirtual());
  EXPECT_TRUE(trivial.isPlaying());
  EXPECT_EQ(device->stats().voicesInUse, 2);
}

TEST_F(Pool, QuieterSourceOfEqualPriorityIsStolenFirst) {
  auto clip = MakeClip(2.0f);
  AudioSource& loud = MakeSource(clip.get(), "loud");
  AudioSource& quiet = MakeSource(clip.get(), "quiet");
  AudioSource& newcomer = MakeSource(clip.get(), "newcomer");
  // Priorities stay equal here, so the choice falls to loudness, and the source at 0.1 gives up
  // its voice.
  quiet.SetVolume(0.1f);
  quiet.Play();
  loud.Play();
  Frames(1);
  newcomer.Play();
  EXPECT_TRUE(quiet.isVirtual());
  EXPECT_FALSE(loud.isVirtual());
}

TEST_F(Pool, VirtualSourcesEndAndLoopByTheClock) {
  auto clip = MakeClip(0.5f);
  AudioSource& a = MakeSource(clip.get(), "a");
  AudioSource& b = MakeSource(clip.get(), "b");
  AudioSource& c = MakeSource(clip.get(), "c");
  // The two looping sources at priority 0 hold both voices for the whole test, so the third, at
  // 10, never gets one and runs on the clock alone.
  a.SetPriority(0);
  b.SetPriority(0);
  c.SetPriority(10);
  a.SetLoop(true);
  b.SetLoop(true);
  a.Play();
  b.Play();
  c.Play();
  ASSERT_TRUE(c.isVirtual());
  EXPECT_NEAR(FramesUntilStopped(c), 30, 1);
  c.SetLoop(true);
  c.Play();
  // 90 frames are three times the clip's length: a virtual loop must go on and wrap its position
  // just as a heard one does.
  Frames(90);
  EXPECT_TRUE(c.isPlaying());
  EXPECT_TRUE(c.isVirtual());
  EXPECT_LT(c.time(), 0.5f);
}

// --- Opening and closing ----------------------------------------------------------------------

TEST(Device, OneAtATimeWithVoicesInRange) {
  // The voice counts 0 and 256 are refused. A refused call must leave no current device behind, or
  // the valid one after it would fail as a second device.
  EXPECT_THROW(AudioDevice::Open(AudioBackend::Null(), {0}), AudioError);
  EXPECT_THROW(AudioDevice::Open(AudioBackend::Null(), {256}), AudioError);
  auto device = AudioDevice::Open(AudioBackend::Null(), {4});
  EXPECT_EQ(AudioDevice::Current(), device.get());
  EXPECT_EQ(device->kind(), AudioBackend::Kind::Null);
  EXPECT_EQ(device->stats().voices, 4);
  // While one device lives, opening another is a misuse by the caller, so it is a logic_error and
  // not an AudioError.
  EXPECT_THROW(AudioDevice::Open(AudioBackend::Null()), std::logic_error);
  device.reset();
  EXPECT_EQ(AudioDevice::Current(), nullptr);
}

TEST(Device, ClosingStopsSourcesAndPlayWithoutDeviceDoesNothing) {
  // The world is declared outside the device's scope on purpose: the source must outlive the
  // device that plays it.
  World world;
  AudioClip clip("tone", audio_test::Tone(440.0f, 1.0f, 8000));
  AudioSource& source = world.CreateObject("s").AddComponent<AudioSource>();
  source.SetClip(&clip);
  {
    auto device = AudioDevice::Open(AudioBackend::Null());
    device->Attach(world);
    source.Play();
    world.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(source.isPlaying());
  }
  // The device closed at the end of the scope above and stopped the source on its way out. The
  // clip is still set, so it is the absent device that makes the next Play do nothing.
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  world.RunFrame(1.0f / 60.0f);  // the device's system is gone with it
}

}  // namespace
