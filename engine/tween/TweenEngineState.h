#pragma once
// Inside the TweenEngine: the pools, the records they hold and the stepping algorithms. Only the
// tween module's own .cpp files include this.
//
// Tweens live in two parallel arrays: TweenCore holds what the step loop reads for a tween on its
// own (one cache line), TweenInfo the rest. Every pool is made of fixed blocks that never move, so
// a reference stays good while user code (a setter, a callback) creates more tweens and the pool
// grows. Records are freed only when no callback is running (see Busy), so a callback can kill
// its own sequence.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Callback.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Setter.h"
#include "engine/tween/ShakeOffset.h"
#include "engine/tween/TweenValue.h"

namespace engine::tween_detail {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
/// Entries of a sequence's timeline are tween indices, or callback indices with this bit set.
inline constexpr std::uint32_t kCallbackTag = 0x80000000u;
/// Points of a timeline closer than this (seconds) count as reached: float frame times add up to
/// a hair below 1.5 s after 90 frames of 1/60 s.
inline constexpr double kTimeEpsilon = 1e-5;

/// How a tween turns its eased progress into a write.
enum class Op : std::uint8_t {
  To,           ///< start + (end - start) * e (quaternions: spherical)
  By,           ///< adds the growth of amount * e since the last step to the current value
  ByAngles,     ///< the same for Euler degrees applied to a rotation
  Shake,        ///< adds the growth of a shake offset
  ShakeAngles,  ///< the same for Euler degrees of shake applied to a rotation
};

enum TweenFlag : std::uint8_t {
  kPaused = 1,
  kUnscaled = 2,
  kStarted = 4,    ///< has been applied once (start value read, if it is read)
  kReadStart = 8,  ///< the start value comes from the getter when the tween starts
  kSetterExtra = 16,  ///< the setter reads its extra bytes (kept with the rest, off the hot line)
};

template <class T>
class BlockArray {
 public:
  static constexpr std::uint32_t kShift = 8;
  static constexpr std::uint32_t kBlock = 1u << kShift;

  BlockArray() { blocks_.reserve(64); }
  T& operator[](std::uint32_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
  const T& operator[](std::uint32_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(blocks_.size()) * kBlock; }
  void AddBlock() { blocks_.push_back(std::make_unique<T[]>(kBlock)); }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
};

struct alignas(64) TweenCore {
  float progress = 0.0f;  ///< 0..1 (a tween in a sequence: unused)
  float rate = 0.0f;      ///< time scale / duration
  float doneAt = 1.0f;    ///< progress at which it counts as complete (1 - epsilon / duration)
  TweenValueKind kind = TweenValueKind::Float;
  Op op = Op::To;
  Ease ease = Ease::Linear;
  std::uint8_t flags = 0;
  float a[4] = {};  ///< To: start value. By: unused.
  float b[4] = {};  ///< To: end - start (quaternions: the end). By: the amount.
  void (*thunk)() = nullptr;  ///< the setter's
  void* word = nullptr;       ///< the setter's
};
static_assert(sizeof(TweenCore) == 64, "one cache line per tween in the step loop");

enum class SlotState : std::uint8_t { Free, Alone, Nested, Dying };

struct TweenInfo {
  std::uint32_t generation = 1;
  SlotState state = SlotState::Free;
  std::uint32_t listSlot = kNone;  ///< position in the engine's list of tweens on their own
  std::uint32_t sequence = kNone;
  std::uint32_t prev = kNone;  ///< timeline neighbours in the sequence, sorted by position
  std::uint32_t next = kNone;
  double at = 0.0;  ///< start in the sequence, seconds
  float duration = 0.0f;
  float timeScale = 1.0f;
  float end[4] = {};   ///< the end value while the start is still to be read
  float last[4] = {};  ///< By and Shake: the offset applied so far
  alignas(void*) unsigned char setExtra[Accessor::kInlineBytes] = {};
  Accessor get;
  const void* target = nullptr;
  std::uint32_t onComplete = kNone;
  ShakeParams shake;
};

struct SequenceRecord {
  std::uint32_t generation = 1;
  SlotState state = SlotState::Free;
  bool started = false;
  bool paused = false;
  bool unscaled = false;
  bool fresh = false;          ///< the next render includes items at the very start
  bool rewindPending = false;  ///< a Restart loop ended; rewind before playing on
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int completedLoops = 0;
  double position = 0.0;  ///< play time within the current loop
  double duration = 0.0;
  double lastItemAt = 0.0;  ///< where Join places
  float timeScale = 1.0f;
  std::uint32_t head = kNone;
  std::uint32_t tail = kNone;
  std::uint32_t listSlot = kNone;
  std::uint32_t onComplete = kNone;
  std::uint32_t onKill = kNone;
  const void* target = nullptr;
  std::int64_t madeInFrame = -1;  ///< the followed world's frame it was made in; -1: none followed
  std::uint64_t serial = 0;  ///< creation order, for Find
  std::uint8_t idLength = 0;
  char id[Sequence::kMaxIdLength + 1] = {};
};

struct CallbackRecord {
  Callback callback;
  double at = 0.0;
  std::uint32_t prev = kNone;
  std::uint32_t next = kNone;
};

struct CreateArgs {
  TweenValueKind kind;
  Op op;
  bool readStart;
  const Accessor* set;
  const Accessor* get;  ///< nullptr when none
  const float* from;    ///< To with a given start
  const float* to;      ///< To: the end; By: the amount
  float duration;
  const ShakeParams* shake;
};

class State {
 public:
  State(std::uint32_t tweens, std::uint32_t sequences, Ease defaultEase);

  // Pools.
  void Reserve(std::uint32_t tweens, std::uint32_t sequences);
  std::uint32_t NewTween(const CreateArgs& args);
  std::uint32_t NewSequence();
  std::uint32_t NewCallback(Callback&& callback, double at);

  // Lookup of live records by handle; nullptr when stale.
  TweenInfo* LiveTween(std::uint32_t index, std::uint32_t generation);
  SequenceRecord* LiveSequence(std::uint32_t index, std::uint32_t generation);

  // Building sequences.
  void Place(std::uint32_t sequence, std::uint32_t tween, double at, const char* where);
  void PlaceCallback(std::uint32_t sequence, Callback&& callback, double at, const char* where);
  void SetCallback(std::uint32_t& slot, Callback&& callback);

  // Control.
  void KillTween(std::uint32_t index);
  void CompleteTween(std::uint32_t index);
  void KillSequence(std::uint32_t index);
  void CompleteSequence(std::uint32_t index, bool withCallbacks);
  void Step(float scaledDelta, float unscaledDelta);
  /// The frame counter sequences are stamped with when made (a world's frameCount), or null.
  void FollowFrames(const std::int64_t* frameCounter) { frameCounter_ = frameCounter; }

  template <class F>
  void ForEachAloneTween(F&& f) {
    const auto n = static_cast<std::uint32_t>(aloneTweens_.size());
    for (std::uint32_t i = 0; i < n; ++i)
      if (aloneTweens_[i] != kNone) f(aloneTweens_[i]);
  }
  template <class F>
  void ForEachSequence(F&& f) {
    const auto n = static_cast<std::uint32_t>(sequences_.size());
    for (std::uint32_t i = 0; i < n; ++i)
      if (sequences_[i] != kNone) f(sequences_[i]);
  }
  bool SequenceTouches(std::uint32_t sequence, const void* target);

  /// Held while callbacks may run: records are freed when the outermost one ends.
  class Busy {
   public:
    explicit Busy(State& state) : state_(state) { ++state_.busy_; }
    ~Busy() {
      if (--state_.busy_ == 0) state_.Flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    State& state_;
  };

  BlockArray<TweenCore> cores;
  BlockArray<TweenInfo> infos;
  BlockArray<SequenceRecord> records;
  BlockArray<CallbackRecord> callbacks;
  Ease defaultEase;
  std::uint64_t nextSerial = 1;

  std::uint32_t tweenCapacity() const { return cores.size(); }
  std::uint32_t sequenceCapacity() const { return records.size(); }
  std::uint32_t liveTweens() const { return cores.size() - static_cast<std::uint32_t>(freeTweens_.size()); }
  std::uint32_t liveSequences() const { return records.size() - static_cast<std::uint32_t>(freeSequences_.size()); }

 private:
  void GrowTweens();
  void GrowSequences();
  void GrowCallbacks();
  static std::uint32_t AddTo(std::vector<std::uint32_t>& list, std::uint32_t index);
  void RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t& slot);

  std::uint32_t& PrevOf(std::uint32_t entry);
  std::uint32_t& NextOf(std::uint32_t entry);
  double AtOf(std::uint32_t entry);
  void LinkInOrder(SequenceRecord& s, std::uint32_t entry);

  void StartTween(std::uint32_t index);
  void ApplyEased(std::uint32_t index, float eased);
  void ApplyNested(std::uint32_t index, float t);
  void FinishTween(std::uint32_t index);
  void MarkTweenDying(std::uint32_t index);
  void FinishSequence(std::uint32_t index);
  void MarkSequenceDying(std::uint32_t index);
  void Fire(std::uint32_t callback);

  /// Plays a sequence on by `seconds` of its own time. Returns when the time is used up, the
  /// sequence died, or (with stopAtLoopEnd) a loop ended.
  void Advance(std::uint32_t index, double seconds, bool withCallbacks, bool stopAtLoopEnd);
  /// Applies the timeline between two positions; false when the sequence died on the way.
  bool Render(std::uint32_t index, std::uint32_t generation, double from, double to, bool fresh, bool withCallbacks);
  bool Rewind(std::uint32_t index, std::uint32_t generation);

  void Flush() noexcept;
  void ReleaseTween(std::uint32_t index) noexcept;
  void ReleaseSequence(std::uint32_t index) noexcept;
  void ReleaseCallback(std::uint32_t index) noexcept;

  std::vector<std::uint32_t> freeTweens_;
  std::vector<std::uint32_t> freeSequences_;
  std::vector<std::uint32_t> freeCallbacks_;
  std::vector<std::uint32_t> aloneTweens_;  ///< tweens on their own, in creation order; kNone marks a hole
  std::vector<std::uint32_t> sequences_;    ///< live sequences, in creation order; kNone marks a hole
  const std::int64_t* frameCounter_ = nullptr;  ///< see FollowFrames
  std::vector<std::uint32_t> dyingTweens_;
  std::vector<std::uint32_t> dyingSequences_;
  bool holes_ = false;
  int busy_ = 0;
};

}  // namespace engine::tween_detail
