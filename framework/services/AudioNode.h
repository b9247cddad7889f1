#pragma once
// Orvane::Audio::Entities::Node — the base of the pooled audio players: one AudioSource on the
// player's object, handed out per play and back to its pool when the clip ends or on Stop().
//
//   Sound::Play(reference, false);              // takes a Sound player, returns it at the clip's end
//   player->Bind([this](Node* p) { held = p; });  // called with nullptr when the player goes back
//
// A non-looping play builds the sequence "audio.singleLoopTween" that disposes the player after
// the clip's length plus its delay; SetLoop stops it, so a player switched to looping stays until
// Stop(). Players are audio nodes: an entity disposed with a player below it disposes the player
// too. Main thread only.

#include <functional>
#include <string_view>

#include "framework/entities/IPoolable.h"
#include "framework/entities/Node.h"
#include "framework/services/Reference.h"

namespace engine {
class AudioSource;
}

namespace Orvane::Audio::Entities {

class Node : public Orvane::Entities::Node {
 public:
  /// The owner's callback: the player when bound, nullptr when the player is disposed.
  using BindDelegate = std::function<void(Node*)>;
  static constexpr std::string_view singleLoopTweenName = "audio.singleLoopTween";

  /// Plays `reference` with these values (see the .cpp for the order of the steps); returns this.
  virtual Node& Play(const Reference& reference, float pitch, float volume, bool loop);
  /// Play(reference, pitch, reference.volume, false).
  virtual Node& Play(const Reference& reference, float pitch);
  /// Play(reference, reference.pitch, reference.volume, false).
  virtual Node& Play(const Reference& reference);
  virtual void SetVolume(float volume);
  virtual void SetPitch(float pitch);
  /// Sets the loop flag and stops "audio.singleLoopTween".
  virtual void SetLoop(bool loop);
  /// Dispose(): back to the pool.
  virtual void Stop();
  /// Pause / unpause the source only; the player's sequences keep running.
  void Pause() override;
  void Resume() override;
  /// Calls the bound callback with nullptr, forgets it and clears the source's clip.
  void OnDispose() override;

  /// Stores `bindDelegate` and calls it with this player at once; returns this.
  Node& Bind(BindDelegate bindDelegate);

  bool IsAudioNode() const override { return true; }
  /// The audio source of the player's object; std::logic_error naming the object when missing.
  engine::AudioSource& source();
  const Reference& reference() const { return reference_; }

 private:
  engine::AudioSource* source_ = nullptr;
  Reference reference_;
  BindDelegate currentBindDelegate_;
};

/// The music player (5 made ahead).
class Music : public Node, public Orvane::Entities::IPoolable {
 public:
  static constexpr int poolStartCount = 5;
  int GetPoolStartElementsCount() override { return poolStartCount; }
};

/// The sound-effect player (20 made ahead).
class Sound : public Node, public Orvane::Entities::IPoolable {
 public:
  static constexpr int poolStartCount = 20;
  int GetPoolStartElementsCount() override { return poolStartCount; }
};

/// The spatial sound player (20 made ahead): applies the sound settings' globalSpatialSettings
/// to its source whenever it is handed out.
class SoundSpatial : public Sound {
 public:
  void OnCreate() override;
};

}  // namespace Orvane::Audio::Entities
