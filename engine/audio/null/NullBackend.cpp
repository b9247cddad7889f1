/*
 * Keeps playback time for voices without making any sound. Start fills a voice slot with a clip's
 * length, parameters and offset, and BeginFrame then moves the running voices on by the seconds it
 * is given, so playback goes only as fast as the caller reports frames. Voice indexes are not
 * checked here and must lie between 0 and voiceCount() - 1.
 */
#include "engine/audio/null/NullBackend.h"

#include <cmath>
#include <vector>

namespace engine::audio_detail {
namespace {

class NullBackend final : public VoiceBackend {
 public:
  explicit NullBackend(int voices) : voices_(static_cast<std::size_t>(voices)) {}

  const std::string& description() const override { return description_; }
  int voiceCount() const override { return static_cast<int>(voices_.size()); }

  std::uint32_t CreateBuffer(const AudioClip&) override { return nextBuffer_++; }
  void DeleteBuffer(std::uint32_t) override {}

  void BeginFrame(float seconds) override {
    for (Voice& v : voices_) {
      if (!v.playing || v.paused || v.finished) continue;
      // Pitch scales clip time against real time: a frame of 0.02 s at pitch 1.5 moves the offset
      // by 0.03 s.
      v.offset += static_cast<double>(seconds) * v.params.pitch;
      if (v.offset < v.length) continue;
      if (v.params.looping && v.length > 0.0) {
        // The overshoot carries into the next round: a 2 s clip at offset 5.5 goes on from 1.5. A
        // looping clip of zero length finishes instead, since fmod by zero gives NaN.
        v.offset = std::fmod(v.offset, v.length);
      } else {
        v.offset = v.length;
        v.finished = true;
      }
    }
  }
  void EndFrame() override {}
  void SetListener(const ListenerParams&) override {}

  void Start(int voice, std::uint32_t, float length, const VoiceParams& params, float offset) override {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // A full reset, so a paused or finished flag left by the previous clip cannot hold back the
    // new one.
    v = Voice{};
    v.playing = true;
    v.length = length;
    v.offset = offset;
    v.params = params;
  }
  void Update(int voice, const VoiceParams& params) override { voices_[static_cast<std::size_t>(voice)].params = params; }
  void Stop(int voice) override { voices_[static_cast<std::size_t>(voice)] = Voice{}; }
  void Pause(int voice) override { voices_[static_cast<std::size_t>(voice)].paused = true; }
  void Resume(int voice) override { voices_[static_cast<std::size_t>(voice)].paused = false; }
  bool Finished(int voice) override { return voices_[static_cast<std::size_t>(voice)].finished; }
  float Offset(int voice) override { return static_cast<float>(voices_[static_cast<std::size_t>(voice)].offset); }
  void SetOffset(int voice, float seconds) override {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.offset = seconds;
    v.finished = false;
  }

 private:
  struct Voice {
    bool playing = false;
    bool paused = false;
    bool finished = false;
    double length = 0.0;
    double offset = 0.0;
    VoiceParams params;
  };

  std::string description_ = "null";
  std::vector<Voice> voices_;
  std::uint32_t nextBuffer_ = 1;
};

}  // namespace

std::unique_ptr<VoiceBackend> MakeNullBackend(int voices) { return std::make_unique<NullBackend>(voices); }

}  // namespace engine::audio_detail
