#pragma once
// engine::Animation — the legacy animation player: plays one of its clips on the objects below
// its own, from the start, looping or not as the clip's wrap mode says.
//
// Template fields (AnimationComponents.cpp): `clip` (the default clip), `clips` (every clip it
// may play; the default joins them), `playAutomatically` (play the default clip whenever the
// component is enabled, default true), `speed` (1). Clips are assets named in YAML.
//
// Play starts a clip from time 0 (a clip that is playing restarts). A clip of wrap mode Once
// stops at its end, holding its last frame; Loop and PingPong play until stopped; ClampForever
// holds its end and keeps playing. Stop leaves the objects where the clip put them. Time is the
// world's scaled time. The clips are bound on first use and whenever the list changes.

#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/resources/AssetRef.h"

namespace engine {

class FieldVisitor;

class Animation final : public Component {
 public:
  /// The default clip, nullptr when none.
  const AnimationClip* clip() const { return clip_.get(); }
  void SetClip(AnimationClip* clip);
  /// Every clip it may play (the default first when it is not listed), in order.
  std::vector<const AnimationClip*> clips() const;
  /// Adds a clip (no effect when it is already there).
  void AddClip(AnimationClip& clip);
  /// The clip named `name` (its full name, or the part after its last '.'), nullptr if none.
  const AnimationClip* GetClip(std::string_view name) const;

  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  /// Plays the default clip; false when there is none.
  bool Play();
  /// Plays the clip named `name`; false when it has no such clip.
  bool Play(std::string_view name);
  /// Stops playing (the objects keep the pose of the last frame sampled).
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const;
  /// The clip playing, nullptr when stopped.
  const AnimationClip* playingClip() const { return playing_; }
  /// Seconds played of the playing clip (before wrapping).
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  /// Writes the playing clip's pose at the current time now.
  void Sample();

  static void VisitFields(FieldVisitor& visitor, Animation& animation);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool PlayClip(const AnimationClip* clip);
  void EnsureBound();

  AssetRef<AnimationClip> clip_;
  std::vector<AssetRef<AnimationClip>> clips_;
  std::vector<AnimationClip*> added_;
  bool playAutomatically_ = true;
  float speed_ = 1.0f;

  AnimationBinding binding_;
  bool bound_ = false;
  const AnimationClip* playing_ = nullptr;
  std::size_t playingIndex_ = 0;
  float time_ = 0.0f;
};

}  // namespace engine
