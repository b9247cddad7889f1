/*
 * Holds the pools behind the handles and governs the life of tweens, sequences and callbacks. A
 * slot goes from a free list to Alone, a tween perhaps on to Nested, then to Dying and back to
 * Free. Dying raises the generation, which makes handles stale at once, while the slot and its
 * callbacks stay in place until Flush, so code still running on them finds valid data. Lists of
 * live items get holes instead of being shifted, and Flush closes the holes. A sequence keeps its
 * tweens and timed callbacks in one linked list sorted by position, and frees them together with
 * itself.
 */
#include "engine/tween/TweenEngineState.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::tween_detail {

State::State(std::uint32_t tweens, std::uint32_t sequences, Ease ease) : defaultEase(ease) {
  Reserve(tweens, sequences);
}

// Pools grow by whole blocks, so capacity may end up above the request. For 500 tweens and 100
// sequences the callback pool gets at least 500 + 2 * 100 = 700 slots.
void State::Reserve(std::uint32_t tweens, std::uint32_t sequences) {
  while (cores.size() < tweens) GrowTweens();
  while (records.size() < sequences) GrowSequences();
  // Every tween may carry a completion callback and every sequence a few of its own.
  while (callbacks.size() < cores.size() + 2 * records.size()) GrowCallbacks();
}

// Growing adds one block and makes room in the lists that index it, so that filling the block
// up again allocates nothing.
void State::GrowTweens() {
  const std::uint32_t base = cores.size();
  cores.AddBlock();
  infos.AddBlock();
  const std::uint32_t size = cores.size();
  // Each slot is in the free list at most once, so this capacity lets the noexcept release
  // functions push without allocating.
  freeTweens_.reserve(size);
  aloneTweens_.reserve(size);
  dyingTweens_.reserve(size);
  // The test runs before the decrement, so the unsigned index goes from size - 1 down to base and
  // stops properly when base is 0.
  for (std::uint32_t i = size; i-- > base;) freeTweens_.push_back(i);  // lowest index handed out first
}

void State::GrowSequences() {
  const std::uint32_t base = records.size();
  records.AddBlock();
  const std::uint32_t size = records.size();
  freeSequences_.reserve(size);
  sequences_.reserve(size);
  dyingSequences_.reserve(size);
  for (std::uint32_t i = size; i-- > base;) freeSequences_.push_back(i);
}

void State::GrowCallbacks() {
  const std::uint32_t base = callbacks.size();
  callbacks.AddBlock();
  const std::uint32_t size = callbacks.size();
  freeCallbacks_.reserve(size);
  for (std::uint32_t i = size; i-- > base;) freeCallbacks_.push_back(i);
}

// The returned position is kept as the item's listSlot, which lets RemoveFrom find the entry
// without a search.
std::uint32_t State::AddTo(std::vector<std::uint32_t>& list, std::uint32_t index) {
  list.push_back(index);
  return static_cast<std::uint32_t>(list.size() - 1);
}

void State::RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t& slot) {
  // kNone means the item is in no list, so removing it a second time does nothing.
  if (slot == kNone) return;
  list[slot] = kNone;  // compacted in Flush, never while a loop walks the list
  slot = kNone;
  holes_ = true;
}

// Takes a slot, resets it and puts the tween in the list of those that play on their own. Placing
// it in a sequence takes it out again.
std::uint32_t State::NewTween(const CreateArgs& args) {
  if (freeTweens_.empty()) GrowTweens();
  const std::uint32_t index = freeTweens_.back();
  freeTweens_.pop_back();

  // These references are taken only after the pool has grown, if it had to.
  TweenCore& c = cores[index];
  TweenInfo& info = infos[index];
  c = TweenCore{};
  // Field by field rather than `info = TweenInfo{}`: a bulk clear of the whole record costs more
  // than the rest of starting a tween. The generation stays; shake parameters are set below when used.
  info.state = SlotState::Alone;
  info.listSlot = kNone;
  info.sequence = kNone;
  info.prev = info.next = kNone;
  info.at = 0.0;
  info.duration = args.duration;
  info.timeScale = 1.0f;
  for (int k = 0; k < 4; ++k) info.end[k] = info.last[k] = 0.0f;
  std::memcpy(info.setExtra, args.set->extra, sizeof info.setExtra);
  info.get = args.get != nullptr ? *args.get : Accessor{};
  info.target = args.set->target;
  info.onComplete = kNone;

  c.kind = args.kind;
  c.op = args.op;
  c.ease = defaultEase;
  c.thunk = args.set->thunk;
  c.word = args.set->word;
  if (args.set->usesExtra) c.flags |= kSetterExtra;
  if (args.duration > 0.0f) {
    c.rate = 1.0f / args.duration;
    // The finish mark lies the time epsilon before the end, turned into a fraction of the
    // duration, so rounding in the summed progress need not reach exactly 1.
    c.doneAt = 1.0f - static_cast<float>(kTimeEpsilon) / args.duration;
  } else {
    c.progress = 1.0f;  // a zero-length tween completes at its first step
  }
  switch (args.op) {
    case Op::To:
      if (args.readStart) {
        c.flags |= kReadStart;
        // The start is not known yet, so no difference can be formed; the end value waits here.
        std::memcpy(info.end, args.to, sizeof info.end);
      } else {
        // Start and difference are stored: from 2 to 5 gives a = 2 and b = 3. A quaternion keeps
        // its end value instead, since a turn is not found by subtracting components.
        std::memcpy(c.a, args.from, sizeof c.a);
        for (int k = 0; k < 4; ++k)
          c.b[k] = args.kind == TweenValueKind::Quaternion ? args.to[k] : args.to[k] - args.from[k];
      }
      break;
    case Op::By:
    case Op::ByAngles:
      // For these kinds `to` carries the amount to add, not an end value.
      std::memcpy(c.b, args.to, sizeof c.b);
      break;
    case Op::Shake:
    case Op::ShakeAngles:
      info.shake = *args.shake;
      break;
  }
  info.listSlot = AddTo(aloneTweens_, index);
  return index;
}

std::uint32_t State::NewSequence() {
  if (freeSequences_.empty()) GrowSequences();
  const std::uint32_t index = freeSequences_.back();
  freeSequences_.pop_back();
  SequenceRecord& s = records[index];
  // Field by field, as for tweens; the generation stays.
  s.state = SlotState::Alone;
  s.started = s.paused = s.unscaled = s.fresh = s.rewindPending = false;
  s.loopType = LoopType::Restart;
  s.loops = 1;
  s.completedLoops = 0;
  s.position = s.duration = s.lastItemAt = 0.0;
  s.timeScale = 1.0f;
  s.head = s.tail = s.onComplete = s.onKill = kNone;
  s.target = nullptr;
  // Records the frame in which the sequence was made, or -1 when the engine follows no world.
  s.madeInFrame = frameCounter_ != nullptr ? *frameCounter_ : -1;
  s.idLength = 0;
  s.id[0] = '\0';
  s.serial = nextSerial++;
  s.listSlot = AddTo(sequences_, index);
  return index;
}

std::uint32_t State::NewCallback(Callback&& callback, double at) {
  if (freeCallbacks_.empty()) GrowCallbacks();
  const std::uint32_t index = freeCallbacks_.back();
  freeCallbacks_.pop_back();
  CallbackRecord& r = callbacks[index];
  r.callback = std::move(callback);
  r.at = at;
  r.prev = r.next = kNone;
  return index;
}

// Both tests are needed: the generation rejects handles from an earlier use of the slot, the state
// rejects slots that are free or dying. A handle with generation 3 fails once its tween dies, as
// the slot then holds 4.
TweenInfo* State::LiveTween(std::uint32_t index, std::uint32_t generation) {
  if (index >= infos.size()) return nullptr;
  TweenInfo& info = infos[index];
  if (info.generation != generation || (info.state != SlotState::Alone && info.state != SlotState::Nested))
    return nullptr;
  return &info;
}

SequenceRecord* State::LiveSequence(std::uint32_t index, std::uint32_t generation) {
  if (index >= records.size()) return nullptr;
  SequenceRecord& s = records[index];
  if (s.generation != generation || s.state != SlotState::Alone) return nullptr;
  return &s;
}

// An entry is a tween index, or a callback index with kCallbackTag set, so one list can hold both
// kinds. Callers must rule out kNone first.
std::uint32_t& State::PrevOf(std::uint32_t entry) {
  return (entry & kCallbackTag) != 0 ? callbacks[entry & ~kCallbackTag].prev : infos[entry].prev;
}

std::uint32_t& State::NextOf(std::uint32_t entry) {
  return (entry & kCallbackTag) != 0 ? callbacks[entry & ~kCallbackTag].next : infos[entry].next;
}

double State::AtOf(std::uint32_t entry) {
  return (entry & kCallbackTag) != 0 ? callbacks[entry & ~kCallbackTag].at : infos[entry].at;
}

// Keeps the timeline sorted by position, items at the same position in the order they were
// added, so that a long step meets them in time order.
void State::LinkInOrder(SequenceRecord& s, std::uint32_t entry) {
  const double at = AtOf(entry);
  // Searches from the tail, so appending at the end takes one comparison. With items at 0, 1, 1
  // and 2, a new one at 1 stops at the second 1 and goes right after it.
  std::uint32_t after = s.tail;
  while (after != kNone && AtOf(after) > at) after = PrevOf(after);
  const std::uint32_t before = after == kNone ? s.head : NextOf(after);
  PrevOf(entry) = after;
  NextOf(entry) = before;
  if (after == kNone) s.head = entry;
  else NextOf(after) = entry;
  if (before == kNone) s.tail = entry;
  else PrevOf(before) = entry;
}

void State::Place(std::uint32_t sequence, std::uint32_t tween, double at, const char* where) {
  SequenceRecord& s = records[sequence];
  TweenInfo& info = infos[tween];
  // All checks come before the first change, so a throw leaves tween and sequence untouched.
  if (s.started) throw std::logic_error(std::string(where) + ": the sequence has already started playing");
  if (info.state == SlotState::Nested)
    throw std::logic_error(std::string(where) + ": the tween is already in a sequence");
  if ((cores[tween].flags & kStarted) != 0)
    throw std::logic_error(std::string(where) + ": the tween has already started playing on its own");

  RemoveFrom(aloneTweens_, info.listSlot);
  info.state = SlotState::Nested;
  info.sequence = sequence;
  info.at = at;
  // Play refuses nested tweens, so a pause set earlier could not be lifted any more.
  cores[tween].flags &= static_cast<std::uint8_t>(~kPaused);
  // The sequence lasts until its latest end: a 0.5 s tween at 1.5 extends a duration of 1 to 2,
  // but leaves one of 3 alone.
  s.duration = std::max(s.duration, at + static_cast<double>(info.duration));
  // The position of the item added last, which need not be the latest on the timeline.
  s.lastItemAt = at;
  LinkInOrder(s, tween);
}

void State::PlaceCallback(std::uint32_t sequence, Callback&& callback, double at, const char* where) {
  SequenceRecord& s = records[sequence];
  // Checked before a slot is taken, so a throw does not leave a callback record that nothing would
  // free.
  if (s.started) throw std::logic_error(std::string(where) + ": the sequence has already started playing");
  const std::uint32_t index = NewCallback(std::move(callback), at);
  s.duration = std::max(s.duration, at);
  s.lastItemAt = at;
  LinkInOrder(records[sequence], index | kCallbackTag);
}

// Reuses the slot when there is one. Otherwise a slot is taken only for a callback that is not
// empty, and its index is written back through `slot`.
void State::SetCallback(std::uint32_t& slot, Callback&& callback) {
  if (slot != kNone) {
    callbacks[slot].callback = std::move(callback);
    return;
  }
  if (callback) slot = NewCallback(std::move(callback), 0.0);
}

void State::Fire(std::uint32_t callback) {
  if (callback != kNone) callbacks[callback].callback();
}

// --- Killing and completing ------------------------------------------------------------------

void State::MarkTweenDying(std::uint32_t index) {
  TweenInfo& info = infos[index];
  ++info.generation;  // every handle goes stale now; the slot is freed in Flush
  info.state = SlotState::Dying;
  RemoveFrom(aloneTweens_, info.listSlot);
  dyingTweens_.push_back(index);
}

void State::KillTween(std::uint32_t index) {
  Busy busy(*this);
  // Runs no callback: onComplete belongs to completion only.
  MarkTweenDying(index);
}

void State::FinishTween(std::uint32_t index) {
  if (infos[index].state != SlotState::Alone) return;  // killed by its own setter
  // Marked before the callback runs, so inside it handles to this tween are already stale and
  // killing it again does nothing. The callback record itself lasts until Flush.
  MarkTweenDying(index);
  Fire(infos[index].onComplete);
}

void State::CompleteTween(std::uint32_t index) {
  Busy busy(*this);
  TweenCore& c = cores[index];
  // A tween that has not been stepped yet must be started before its end value can be applied.
  if ((c.flags & kStarted) == 0) StartTween(index);
  c.progress = 1.0f;
  ApplyEased(index, 1.0f);
  FinishTween(index);
}

void State::MarkSequenceDying(std::uint32_t index) {
  SequenceRecord& s = records[index];
  ++s.generation;
  s.state = SlotState::Dying;
  RemoveFrom(sequences_, s.listSlot);
  for (std::uint32_t e = s.head; e != kNone; e = NextOf(e)) {
    if ((e & kCallbackTag) == 0) {
      // Nested tweens go stale with their sequence but are not put in dyingTweens_.
      // ReleaseSequence frees them, and listing them too would free them twice.
      ++infos[e].generation;
      infos[e].state = SlotState::Dying;
    }
  }
  dyingSequences_.push_back(index);
}

void State::KillSequence(std::uint32_t index) {
  Busy busy(*this);
  MarkSequenceDying(index);
  Fire(records[index].onKill);
}

void State::FinishSequence(std::uint32_t index) {
  MarkSequenceDying(index);
  // The record can still be read here because the slot is not freed before Flush. onKill runs
  // after completion too, as the last of the two.
  Fire(records[index].onComplete);
  Fire(records[index].onKill);
}

void State::CompleteSequence(std::uint32_t index, bool withCallbacks) {
  Busy busy(*this);
  SequenceRecord& s = records[index];
  // Kept to tell afterwards whether the sequence died during Advance: 5 saved and 6 found means it
  // is finished already.
  const std::uint32_t generation = s.generation;
  if (s.loops >= 0) {
    Advance(index, std::numeric_limits<double>::infinity(), withCallbacks, false);  // ends in FinishSequence
    return;
  }
  // An endless sequence has no last loop: it ends where the current loop would.
  Advance(index, std::numeric_limits<double>::infinity(), withCallbacks, true);
  // A callback or setter run by Advance may have killed the sequence; finishing it again would
  // queue it for release twice.
  if (s.generation == generation) FinishSequence(index);
}

bool State::SequenceTouches(std::uint32_t sequence, const void* target) {
  const SequenceRecord& s = records[sequence];
  if (s.target == target) return true;
  for (std::uint32_t e = s.head; e != kNone; e = NextOf(e))
    if ((e & kCallbackTag) == 0 && infos[e].target == target) return true;
  return false;
}

// --- Freeing -----------------------------------------------------------------------------------

void State::ReleaseCallback(std::uint32_t index) noexcept {
  if (index == kNone) return;
  // Destroys the stored callable now, so what it captured does not live on until the slot is
  // reused.
  callbacks[index].callback.Reset();
  freeCallbacks_.push_back(index);  // capacity reserved when the pool grew
}

void State::ReleaseTween(std::uint32_t index) noexcept {
  TweenInfo& info = infos[index];
  ReleaseCallback(info.onComplete);
  info.onComplete = kNone;
  // The generation is left alone: it went up when the tween was marked dying.
  info.state = SlotState::Free;
  freeTweens_.push_back(index);
}

void State::ReleaseSequence(std::uint32_t index) noexcept {
  SequenceRecord& s = records[index];
  for (std::uint32_t e = s.head; e != kNone;) {
    // Read before the release, so the walk does not depend on a slot that has already gone back to
    // its pool.
    const std::uint32_t next = NextOf(e);
    if ((e & kCallbackTag) != 0) ReleaseCallback(e & ~kCallbackTag);
    else ReleaseTween(e);
    e = next;
  }
  ReleaseCallback(s.onComplete);
  ReleaseCallback(s.onKill);
  s.head = s.tail = s.onComplete = s.onKill = kNone;
  s.state = SlotState::Free;
  freeSequences_.push_back(index);
}

void State::Flush() noexcept {
  // Sequences first: their tweens are freed with them, after callbacks that may still name them.
  for (std::size_t i = 0; i < dyingSequences_.size(); ++i) ReleaseSequence(dyingSequences_[i]);
  dyingSequences_.clear();
  // The size is read anew on each pass, so an entry added while callbacks are being destroyed is
  // released too.
  for (std::size_t i = 0; i < dyingTweens_.size(); ++i) ReleaseTween(dyingTweens_[i]);
  dyingTweens_.clear();
  if (!holes_) return;
  holes_ = false;
  // Moves live entries forward in their old order and updates their listSlot: [4, kNone, 7]
  // becomes [4, 7], and item 7 goes from position 2 to 1. The final resize only shrinks the list,
  // so it does not allocate.
  auto compact = [](std::vector<std::uint32_t>& list, auto&& slotOf) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == kNone) continue;
      list[kept] = list[i];
      slotOf(list[kept]) = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    list.resize(kept);
  };
  compact(aloneTweens_, [this](std::uint32_t i) -> std::uint32_t& { return infos[i].listSlot; });
  compact(sequences_, [this](std::uint32_t i) -> std::uint32_t& { return records[i].listSlot; });
}

}  // namespace engine::tween_detail
