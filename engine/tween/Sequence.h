#pragma once
// engine::Sequence — a handle to a timeline of tweens, intervals and callbacks.
//
// Build it right after TweenEngine::CreateSequence: Append places a tween at the current end,
// AppendInterval adds a delay, AppendCallback calls back at the current end, Insert and
// InsertCallback place at a given time, Join plays alongside the last appended item. Items are
// kept in time order (items at the same time in the order added), so a long step meets them in
// that order. It starts playing at the next TweenEngine::Step; from then on it can no longer be
// built on.
//
// Loops: SetLoops(n) plays it n times (-1: forever). Restart rewinds every tween to its start
// value and plays again; Yoyo plays forwards, then backwards, and so on. Callbacks fire each
// time the playhead passes them. When the last loop ends, OnComplete is called and the sequence
// is killed (OnKill is called): its handles go stale.
//
// Handles behave like Tween handles: stale ones are harmless; they must not outlive the engine.

#include <cstdint>
#include <string_view>

#include "engine/tween/Callback.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace tween_detail {
struct SequenceRecord;
}

enum class LoopType : std::uint8_t {
  Restart,  ///< each loop starts again from the beginning
  Yoyo,     ///< every other loop plays backwards
};

class Sequence {
 public:
  /// Longest id SetId accepts, in bytes.
  static constexpr std::size_t kMaxIdLength = 47;

  Sequence() = default;

  /// Places `tween` at the current end; the sequence grows by its duration. The tween must be
  /// new (not yet stepped) and in no other sequence: std::logic_error otherwise. On a stale
  /// sequence the tween is killed instead (it has nowhere to play).
  Sequence& Append(Tween tween);
  /// Places `tween` at the start of the item appended or joined last (0 when there is none).
  Sequence& Join(Tween tween);
  /// Places `tween` at `at` seconds; the sequence lasts at least until the tween ends.
  Sequence& Insert(float at, Tween tween);
  /// Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Calls `callback` when the playhead reaches the current end.
  Sequence& AppendCallback(Callback callback);
  /// Calls `callback` when the playhead reaches `at` seconds.
  Sequence& InsertCallback(float at, Callback callback);

  /// Plays `loops` times (1: once; -1: forever) in the given way.
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// A string id for the engine's operations by id (at most kMaxIdLength bytes, else
  /// std::length_error).
  Sequence& SetId(std::string_view id);
  /// Multiplies the time it receives each step (>= 0).
  Sequence& SetTimeScale(float scale);
  /// Plays on real time, unaffected by the world's time scale.
  Sequence& SetUnscaled(bool unscaled = true);
  /// The object KillTarget matches, in addition to the targets of its tweens.
  Sequence& SetTarget(const void* target);
  /// Called once when the last loop ends (never for infinite loops unless completed).
  Sequence& OnComplete(Callback callback);
  /// Called once when the sequence dies: after completing, or when killed.
  Sequence& OnKill(Callback callback);

  void Pause();
  void Play();
  /// Kills it (OnKill called); with `complete`, first completes it.
  void Kill(bool complete = false);
  /// Jumps to the end of its last loop (infinite loops: the end of the current loop), writing
  /// every tween's final value, then calls OnComplete and kills it. The callbacks inside it are
  /// called on the way only when `withCallbacks`.
  void Complete(bool withCallbacks = false);

  bool IsValid() const;
  /// Alive and not paused.
  bool IsPlaying() const;
  /// Length of one loop in seconds.
  float duration() const;
  /// Playhead within the current loop, in seconds of play (a backwards loop counts from its start).
  float position() const;
  int completedLoops() const;
  float timeScale() const;
  /// The id ("" when none or stale).
  std::string_view id() const;

  bool operator==(const Sequence&) const = default;

 private:
  friend class TweenEngine;
  Sequence(TweenEngine* engine, std::uint32_t index, std::uint32_t generation)
      : engine_(engine), index_(index), generation_(generation) {}
  /// The sequence's record, or nullptr when the handle is stale.
  tween_detail::SequenceRecord* Live() const;

  TweenEngine* engine_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
