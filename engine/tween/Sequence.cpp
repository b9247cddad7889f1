/*
 * Forwards each call on a sequence handle to the record it names inside the engine's state. Live()
 * looks that record up anew in every operation; when it yields nullptr, changes do nothing and
 * queries return zero, false or an empty view. Arguments are checked before that lookup, so a bad
 * time, loop count, scale or id throws even on a stale handle. Placing items and ending the
 * sequence are left to the state object, while simple settings are written to the record directly.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenEngineState.h"

namespace engine {

using tween_detail::SequenceRecord;

namespace {

// The comparison is negated so that NaN, which fails every comparison, is rejected along with
// negative numbers; infinity needs its own test.
void CheckTime(float seconds, const char* where, const char* what) {
  if (!(seconds >= 0.0f) || std::isinf(seconds))
    throw std::invalid_argument(std::string(where) + ": " + what + " must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
}

}  // namespace

// A default-constructed handle has no engine, so the pointer is tested before the state is
// touched.
SequenceRecord* Sequence::Live() const {
  return engine_ != nullptr ? engine_->state_->LiveSequence(index_, generation_) : nullptr;
}

Sequence& Sequence::Insert(float at, Tween tween) {
  CheckTime(at, "Sequence::Insert", "the position");
  // An index means something only within its own engine, so mixing engines would place an
  // unrelated tween. A handle without an engine passes this test and is caught by the Live()
  // checks below.
  if (tween.engine_ != nullptr && engine_ != nullptr && tween.engine_ != engine_)
    throw std::logic_error("Sequence::Insert: the tween belongs to another TweenEngine");
  if (tween.Live() == nullptr) return *this;  // nothing left to place
  if (Live() == nullptr) {
    tween.Kill();  // its sequence is gone, so it must not play on its own
    return *this;
  }
  engine_->state_->Place(index_, tween.index_, at, "Sequence::Insert");
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  if (tween.engine_ != nullptr && engine_ != nullptr && tween.engine_ != engine_)
    throw std::logic_error("Sequence::Append: the tween belongs to another TweenEngine");
  if (tween.Live() == nullptr) return *this;
  // The record supplies the current end as the position: on a 3 second sequence the tween is
  // placed at 3.
  const SequenceRecord* s = Live();
  if (s == nullptr) {
    tween.Kill();
    return *this;
  }
  engine_->state_->Place(index_, tween.index_, s->duration, "Sequence::Append");
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (tween.engine_ != nullptr && engine_ != nullptr && tween.engine_ != engine_)
    throw std::logic_error("Sequence::Join: the tween belongs to another TweenEngine");
  if (tween.Live() == nullptr) return *this;
  const SequenceRecord* s = Live();
  if (s == nullptr) {
    tween.Kill();
    return *this;
  }
  // lastItemAt is the start of the last item, not its end. After AppendInterval it is the start of
  // the interval, so a joined tween plays during the pause.
  engine_->state_->Place(index_, tween.index_, s->lastItemAt, "Sequence::Join");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  CheckTime(seconds, "Sequence::AppendInterval", "the interval");
  if (SequenceRecord* s = Live()) {
    if (s->started) throw std::logic_error("Sequence::AppendInterval: the sequence has already started playing");
    // Must come before the duration grows: adding 0.5 to a 3 second sequence leaves lastItemAt at
    // 3 and duration at 3.5.
    s->lastItemAt = s->duration;
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  // Adds no length, so several callbacks appended in a row share the same time. On a stale
  // sequence the callback is dropped without being called.
  if (const SequenceRecord* s = Live())
    engine_->state_->PlaceCallback(index_, std::move(callback), s->duration, "Sequence::AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
  CheckTime(at, "Sequence::InsertCallback", "the position");
  if (Live() != nullptr) engine_->state_->PlaceCallback(index_, std::move(callback), at, "Sequence::InsertCallback");
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  // Refuses 0 and anything below -1 before the record changes, so a failed call leaves the earlier
  // loop settings in place.
  if (loops == 0 || loops < -1)
    throw std::invalid_argument("Sequence::SetLoops: loops must be -1 (forever) or at least 1, got " +
                                std::to_string(loops));
  if (SequenceRecord* s = Live()) {
    s->loops = loops;
    s->loopType = type;
  }
  return *this;
}

Sequence& Sequence::SetId(std::string_view id) {
  // Keeps the copy below within kMaxIdLength bytes plus the terminator, and the length within the
  // 8 bits it is stored in.
  if (id.size() > kMaxIdLength)
    throw std::length_error("Sequence::SetId: the id \"" + std::string(id) + "\" is longer than " +
                            std::to_string(kMaxIdLength) + " bytes");
  if (SequenceRecord* s = Live()) {
    std::memcpy(s->id, id.data(), id.size());
    s->id[id.size()] = '\0';
    s->idLength = static_cast<std::uint8_t>(id.size());
  }
  return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
  // Written as a negation so that NaN is refused too; 0 is accepted and holds the playhead still.
  if (!(scale >= 0.0f))
    throw std::invalid_argument("Sequence::SetTimeScale: the scale must be >= 0, got " + std::to_string(scale));
  if (SequenceRecord* s = Live()) s->timeScale = scale;
  return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
  if (SequenceRecord* s = Live()) s->unscaled = unscaled;
  return *this;
}

Sequence& Sequence::SetTarget(const void* target) {
  if (SequenceRecord* s = Live()) s->target = target;
  return *this;
}

Sequence& Sequence::OnComplete(Callback callback) {
  if (SequenceRecord* s = Live()) engine_->state_->SetCallback(s->onComplete, std::move(callback));
  return *this;
}

Sequence& Sequence::OnKill(Callback callback) {
  if (SequenceRecord* s = Live()) engine_->state_->SetCallback(s->onKill, std::move(callback));
  return *this;
}

void Sequence::Pause() {
  if (SequenceRecord* s = Live()) s->paused = true;
}

void Sequence::Play() {
  if (SequenceRecord* s = Live()) s->paused = false;
}

void Sequence::Kill(bool complete) {
  if (Live() == nullptr) return;
  // Completing also ends the sequence, so KillSequence is needed only on the other branch. The
  // false leaves out the callbacks placed inside the timeline.
  if (complete) engine_->state_->CompleteSequence(index_, false);
  else engine_->state_->KillSequence(index_);
}

void Sequence::Complete(bool withCallbacks) {
  if (Live() != nullptr) engine_->state_->CompleteSequence(index_, withCallbacks);
}

bool Sequence::IsValid() const { return Live() != nullptr; }

// Looks only at the pause flag, so a sequence that has been built but not yet stepped already
// counts as playing.
bool Sequence::IsPlaying() const {
  const SequenceRecord* s = Live();
  return s != nullptr && !s->paused;
}

// An empty sequence and a stale handle both give 0; IsValid tells them apart.
float Sequence::duration() const {
  const SequenceRecord* s = Live();
  return s != nullptr ? static_cast<float>(s->duration) : 0.0f;
}

float Sequence::position() const {
  const SequenceRecord* s = Live();
  return s != nullptr ? static_cast<float>(s->position) : 0.0f;
}

int Sequence::completedLoops() const {
  const SequenceRecord* s = Live();
  return s != nullptr ? s->completedLoops : 0;
}

float Sequence::timeScale() const {
  const SequenceRecord* s = Live();
  return s != nullptr ? s->timeScale : 0.0f;
}

// The view points into the record and is not a copy, so a later SetId changes the bytes under it.
// Copy the id to keep it.
std::string_view Sequence::id() const {
  const SequenceRecord* s = Live();
  return s != nullptr ? std::string_view(s->id, s->idLength) : std::string_view{};
}

}  // namespace engine
