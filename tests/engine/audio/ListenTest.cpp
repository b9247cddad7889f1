// Tests that listen: OpenAL Soft's wave writer records the mix, and the recording is analysed.
// The writer renders in real time, so the clips are short. Every test of a process records to
// the same file (OpenAL Soft reads its configuration once per process); tests that need a
// configuration of their own run it in a fresh process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr float kToneSeconds = 0.3f;

// The name is the same on every call within a process, as it must be when the writer's file cannot
// be changed after the first opening. The process id keeps test programs running at once from
// sharing it.
std::filesystem::path MixFile() {
  return std::filesystem::temp_directory_path() / ("orvane-audio-mix-" + std::to_string(::getpid()) + ".wav");
}

// The device records what the world's sources play, and a test ends with Recording, which closes
// it. The clips are declared after the device and so would be destroyed before it; the destructor
// therefore resets the device explicitly first.
struct Listening : ::testing::Test {
  Listening() {
    device = AudioDevice::Open(AudioBackend::WaveFile(MixFile()));
    device->Attach(world);
    world.CreateObject("camera").AddComponent<AudioListener>();
    // The parameter belongs to the music group, so changing "lowpass" reaches only sources routed
    // through that group.
    mixer.ExposeParameter("lowpass", music, MixerParameter::LowpassCutoff);
  }
  ~Listening() override {
    // Closed before the file is removed. After Recording the pointer is already null and the reset
    // does nothing.
    device.reset();
    std::error_code ignored;
    std::filesystem::remove(MixFile(), ignored);
  }

  // With a null group the source is given no mixer group, which serves as the unfiltered
  // reference. The clip is passed by address and has to outlive the source's use of it.
  AudioSource& Source(AudioClip& clip, AudioMixerGroup* group, Vector3 position = {}) {
    GameObject& o = world.CreateObject("source");
    o.transform().SetPosition(position);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(&clip);
    s.SetOutputAudioMixerGroup(group);
    return s;
  }

  // Runs frames in real time for `seconds`.
  void Wait(double seconds) {
    const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    auto last = SteadyClock::now();
    while (SteadyClock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // The frame gets the time that really passed, since a sleep of 5 ms may take longer and the
      // sound goes on in real time meanwhile.
      const auto now = SteadyClock::now();
      world.RunFrame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
  }
  // Plays `source` and runs frames until it stops; the real seconds that took. A gap of
  // silence follows, so that sounds played one after another make separate segments.
  double PlayToEnd(AudioSource& source) {
    const auto start = SteadyClock::now();
    auto last = start;
    source.Play();
    // The limit of 3 s, ten times the length of a tone, lets a source that does not stop fail its
    // test without hanging it.
    while (source.isPlaying() && SteadyClock::now() - start < std::chrono::seconds(3)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = SteadyClock::now();
      world.RunFrame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    const double took = std::chrono::duration<double>(SteadyClock::now() - start).count();
    // 120 ms of silence is well over the three 10 ms blocks that FindSegments bridges. It comes
    // after the measurement, so it is not part of the returned time.
    Wait(0.12);
    return took;
  }
  // Closes the device (which completes the file) and reads the recording.
  PcmData Recording() {
    // Gives the writer time to record the end of the last sound. Afterwards the device is null, so
    // this is the last step of a test, and anything asked of the device has to be read earlier.
    Wait(0.1);
    device.reset();
    return ReadWavFile(MixFile());
  }

  World world;
  AudioMixer mixer{"Main"};
  // Both groups are references to groups made by the mixer, so the mixer is declared above them.
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  AudioMixerGroup& sound = mixer.AddGroup("Sound", mixer.master());
  std::unique_ptr<AudioDevice> device;
  AudioClip high{"6kHz", audio_test::Tone(6000.0f, kToneSeconds, 44100, 0.5f)};
  AudioClip low{"440Hz", audio_test::Tone(440.0f, kToneSeconds, 44100, 0.5f)};
};

TEST_F(Listening, LowpassOnTheMusicGroupCutsA6kHzTone) {
  // Three plays make three segments in the same order: without a group, through the filter at 1
  // kHz, and through the same group with the cutoff raised to 22 kHz.
  AudioSource& reference = Source(high, nullptr);
  AudioSource& filtered = Source(high, &music);
  PlayToEnd(reference);
  ASSERT_TRUE(mixer.SetFloat("lowpass", 1000.0f));
  PlayToEnd(filtered);
  ASSERT_TRUE(mixer.SetFloat("lowpass", 22000.0f));
  PlayToEnd(filtered);

  const PcmData mix = Recording();
  const auto segments = audio_test::FindSegments(mix);
  // Asserted, because the segments are indexed below.
  ASSERT_EQ(segments.size(), 3u);
  const double open = audio_test::SteadyRms(mix, segments[0]);
  const double at1k = audio_test::SteadyRms(mix, segments[1]);
  const double at22k = audio_test::SteadyRms(mix, segments[2]);
  // Rules out a nearly silent reference, against which the ratios would mean nothing. A sine of
  // amplitude 0.5 has an RMS of about 0.35 before any gain.
  ASSERT_GT(open, 0.05);
  RecordProperty("cut_at_1kHz_dB", std::to_string(audio_test::Decibels(at1k / open)));
  RecordProperty("cut_at_22kHz_dB", std::to_string(audio_test::Decibels(at22k / open)));
  // -12 dB is about a quarter of the amplitude. The 22 kHz check shows that the loss came from the
  // cutoff and goes away when it is raised again.
  EXPECT_LE(audio_test::Decibels(at1k / open), -12.0);
  EXPECT_NEAR(audio_test::Decibels(at22k / open), 0.0, 1.0);
}

TEST_F(Listening, ASilencedSoundGroupLeavesMusicAlone) {
  AudioSource& effect = Source(low, &sound);
  AudioSource& theme = Source(low, &music);
  // Four plays, two of them silent: the sound group at volume 0, then the music, then the sound
  // group muted at full volume so that mute is tested by itself, and last the sound group
  // restored.
  sound.SetVolume(0.0f);
  PlayToEnd(effect);
  PlayToEnd(theme);
  sound.SetVolume(1.0f);
  sound.SetMute(true);
  PlayToEnd(effect);
  sound.SetMute(false);
  PlayToEnd(effect);

  const PcmData mix = Recording();
  const auto segments = audio_test::FindSegments(mix);
  ASSERT_EQ(segments.size(), 2u);  // the music, then the sound once it was back
  const double themeRms = audio_test::SteadyRms(mix, segments[0]);
  EXPECT_GT(themeRms, 0.05);
  // Both segments play the same clip, so the restored group must match the music's level and not
  // merely be heard.
  EXPECT_NEAR(audio_test::Decibels(audio_test::SteadyRms(mix, segments[1]) / themeRms), 0.0, 0.5);
}

TEST_F(Listening, SpatialSoundIsLouderNearTheListener) {
  AudioSource& near = Source(low, &sound, {0.0f, 0.0f, 2.0f});
  AudioSource& far = Source(low, &sound, {0.0f, 0.0f, 40.0f});
  for (AudioSource* s : {&near, &far}) {
    // Full spatial blend makes the distance count, and the maximum of 500 keeps the far source at
    // 40 well inside the rolloff.
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(1.0f);
    s->SetMaxDistance(500.0f);
  }
  PlayToEnd(near);
  PlayToEnd(far);

  const PcmData mix = Recording();
  // The far tone is faint, so the threshold is set below the default of 3e-4.
  const auto segments = audio_test::FindSegments(mix, 1e-4);
  ASSERT_EQ(segments.size(), 2u);
  // Logarithmic rolloff from 1 m: 1/2 against 1/40, 26 dB apart.
  const double difference =
      audio_test::Decibels(audio_test::SteadyRms(mix, segments[0]) / audio_test::SteadyRms(mix, segments[1]));
  RecordProperty("near_over_far_dB", std::to_string(difference));
  // 20 * log10(20) is about 26.02. The 3 dB either way leave room for differences other than
  // distance.
  EXPECT_NEAR(difference, 26.0, 3.0);
}

TEST_F(Listening, AClipEndsAndTheSourceStopsPlaying) {
  AudioSource& source = Source(low, &music);
  const double took = PlayToEnd(source);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_GE(took, kToneSeconds - 0.02);
  // The upper limit is wider because the end is noticed only by a later frame, after a sleep and
  // any delay of the device.
  EXPECT_LE(took, kToneSeconds + 0.25);
  // The voice must be given back once the clip ends. This is read before Recording, which closes
  // the device.
  EXPECT_EQ(device->stats().voicesInUse, 0);

  const PcmData mix = Recording();
  EXPECT_EQ(mix.sampleRate, 44100);
  // The clip is mono, the recording is stereo, which is why the analysis steps through the samples
  // by channel count.
  EXPECT_EQ(mix.channels, 2);
  const auto segments = audio_test::FindSegments(mix);
  ASSERT_EQ(segments.size(), 1u);
  // Segments are measured in blocks of 10 ms, so the tolerance is three blocks.
  EXPECT_NEAR(segments[0].seconds(mix.sampleRate), kToneSeconds, 0.03);
}

// --- Configurations of their own, each in a fresh process -------------------------------------

int warnings = 0;
// Every line goes on to the error output, so a failed run in the child process can still be read;
// the count covers warnings alone.
void CountWarnings(LogLevel level, std::string_view line) {
  if (level == LogLevel::Warning) ++warnings;
  std::cerr << line << "\n";
}

// Ends the process with 0 or 1, the code EXPECT_EXIT looks for. It does not return, so it has to
// be the last statement of a block.
[[noreturn]] void Check(bool ok, const std::string& what) {
  if (!ok) std::cerr << "FAILED: " << what << "\n";
  std::exit(ok ? 0 : 1);
}

struct FreshProcess : ::testing::Test {
  // The threadsafe style runs the test program again for the block, so it starts with OpenAL not
  // yet configured. A plain fork would inherit whatever earlier tests had set up.
  FreshProcess() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FreshProcess, NoSoundDeviceFallsBackToNullWithOneLine) {
  // The environment is set before the device opens, since OpenAL Soft reads it once. Both
  // variables ask for the wave writer, so user.wav would appear if they were obeyed. The check
  // accepts either outcome: a null device with exactly one warning, or a real device with none.
  EXPECT_EXIT(
      {
        // A user's own OpenAL settings asking for the wave writer must not decide.
        audio_test::TempFolder folder;
        const auto userConf = folder.path / "alsoft.conf";
        const auto userWave = folder.path / "user.wav";
        std::ofstream(userConf) << "[general]\ndrivers=wave\n[wave]\nfile=" << userWave.string() << "\n";
        ::setenv("ALSOFT_CONF", userConf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        Log::SetSink(CountWarnings);
        auto device = AudioDevice::Open(AudioBackend::OpenAL());
        const bool fellBack = device->kind() == AudioBackend::Kind::Null;
        // Where a real device exists it is used; without one, one warning and silence.
        Check(!std::filesystem::exists(userWave) && (fellBack ? warnings == 1 : warnings == 0),
              "fallback: kind " + std::to_string(static_cast<int>(device->kind())) + ", warnings " +
                  std::to_string(warnings));
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcess, OpenAlIsConfiguredOncePerProcess) {
  // Opening the same file twice is accepted. Another file, or the OpenAL backend after the wave
  // writer, would need a new configuration and must throw. The null backend must still open, as an
  // exception there would keep the block from reaching its check.
  EXPECT_EXIT(
      {
        audio_test::TempFolder folder;
        AudioDevice::Open(AudioBackend::WaveFile(folder.path / "a.wav")).reset();
        AudioDevice::Open(AudioBackend::WaveFile(folder.path / "a.wav")).reset();  // the same: fine
        std::string message;
        try {
          AudioDevice::Open(AudioBackend::WaveFile(folder.path / "b.wav"));
        } catch (const AudioError& e) {
          message = e.what();
        }
        bool openAlRefused = false;
        try {
          AudioDevice::Open(AudioBackend::OpenAL());
        } catch (const AudioError&) {
          openAlRefused = true;
        }
        auto null = AudioDevice::Open(AudioBackend::Null());
        Check(message.find("reads its configuration only once") != std::string::npos && openAlRefused &&
                  std::filesystem::exists(folder.path / "a.wav"),
              "second configuration: \"" + message + "\"");
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcess, AWaveFileThatCannotBeWrittenIsAnError) {
  // The folder is not created, so the file cannot be opened for writing. The error has to carry
  // the full path, and the failed opening must not leave a current device behind.
  EXPECT_EXIT(
      {
        const auto file = std::filesystem::temp_directory_path() / "orvane-no-such-folder" / "mix.wav";
        std::string named;
        try {
          AudioDevice::Open(AudioBackend::WaveFile(file));
        } catch (const AudioError& e) {
          named = e.file();
        }
        Check(named == file.string() && AudioDevice::Current() == nullptr, "error names \"" + named + "\"");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
