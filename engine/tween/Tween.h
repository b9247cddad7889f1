#pragma once
// engine::Tween — a handle to one tween of a TweenEngine.
//
// A tween animates one value from a start to an end over a duration with an ease, through a
// Setter. It plays on its own from the next TweenEngine::Step, unless it is appended to a
// Sequence first; a tween in a sequence is driven and controlled by that sequence.
//
// A handle is a small id with a generation counter: once the tween completes or is killed every
// handle to it goes stale, and a stale handle is harmless (queries say "not valid", operations
// do nothing), even after its slot is reused. Handles must not outlive their engine.

#include <cstdint>

#include "engine/tween/Callback.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenEngine;
namespace tween_detail {
struct TweenInfo;
}

class Tween {
 public:
  Tween() = default;

  /// Alive: neither completed nor killed.
  bool IsValid() const;
  /// Alive and not paused (a tween in a sequence: alive and its sequence playing).
  bool IsPlaying() const;
  /// Whether the tween belongs to a sequence.
  bool InSequence() const;
  /// Duration in seconds (0 for a stale handle).
  float duration() const;
  /// Seconds played so far on its own (a tween in a sequence reports 0).
  float elapsed() const;

  /// Sets the ease (the engine's default ease until then).
  Tween& SetEase(Ease ease);
  /// Plays on real time, unaffected by the world's time scale. Only for a tween on its own.
  Tween& SetUnscaled(bool unscaled = true);
  /// Multiplies the time it receives each step (>= 0). Only for a tween on its own.
  Tween& SetTimeScale(float scale);
  /// The object KillTarget matches (by default the Setter's object).
  Tween& SetTarget(const void* target);
  /// Called once when the tween completes (not when killed without completing). Only for a
  /// tween on its own; a sequence has its own OnComplete.
  Tween& OnComplete(Callback callback);

  /// Pauses / resumes a tween on its own.
  void Pause();
  void Play();
  /// Kills it; with `complete`, first completes it (end value written, OnComplete called).
  void Kill(bool complete = false);
  /// Writes the end value, calls OnComplete and kills it.
  void Complete();

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenEngine;
  friend class Sequence;
  Tween(TweenEngine* engine, std::uint32_t index, std::uint32_t generation)
      : engine_(engine), index_(index), generation_(generation) {}
  /// The tween's record, or nullptr when the handle is stale.
  tween_detail::TweenInfo* Live() const;

  TweenEngine* engine_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
