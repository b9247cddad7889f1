/*
 * Lets audio tests step a world frame by frame with a device attached but no sound hardware. The
 * constructor opens the device and attaches it, the Make helpers supply a tone and a source for
 * it, and the frame helpers then drive playback through the world.
 */
#pragma once
// A world with the null audio device attached, stepped at 1/60 s per frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

struct NullDeviceFixture : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit NullDeviceFixture(int voices = 8) {
    device = engine::AudioDevice::Open(engine::AudioBackend::Null(), {voices});
    device->Attach(world);
  }
  // The device goes before the world it is attached to, an order the member declarations below
  // give as well.
  ~NullDeviceFixture() override { device.reset(); }

  // The caller owns the clip; MakeSource hands the source just a raw pointer to it.
  std::unique_ptr<engine::AudioClip> MakeClip(float seconds, const char* name = "tone") {
    return std::make_unique<engine::AudioClip>(name, audio_test::Tone(440.0f, seconds, 8000));
  }
  engine::AudioSource& MakeSource(engine::AudioClip* clip, const char* name = "source") {
    auto& source = world.CreateObject(name).AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    return source;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  // Frames until the source stops (at most `limit`); how many ran.
  int FramesUntilStopped(const engine::AudioSource& source, int limit = 600) {
    int n = 0;
    // A stopped source gives 0. A result equal to the limit means the source may still be playing;
    // the default of 600 frames is ten seconds.
    while (source.isPlaying() && n < limit) {
      world.RunFrame(kFrame);
      ++n;
    }
    return n;
  }

  engine::World world;
  std::unique_ptr<engine::AudioDevice> device;
};
