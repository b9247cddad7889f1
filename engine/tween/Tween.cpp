/*
 * Turns calls on a tween handle into reads and writes of the engine's pooled records. Calls go
 * through Live(), which yields the record only while index and generation still match, so a stale
 * or default handle gives a neutral answer or does nothing. Progress, rate, ease and flags sit in
 * cores, the rest in infos, both under the same index. Pause, Play, Kill and Complete also refuse
 * a tween that a sequence owns.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>
#include <string>

#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenEngineState.h"

namespace engine {

using tween_detail::SlotState;
using tween_detail::TweenInfo;

TweenInfo* Tween::Live() const {
  return engine_ != nullptr ? engine_->state_->LiveTween(index_, generation_) : nullptr;
}

bool Tween::IsValid() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenInfo* info = Live();
  if (info == nullptr) return false;
  // Place clears a nested tween's own pause flag, so the record of the owning sequence decides
  // here.
  if (info->state == SlotState::Nested) return !engine_->state_->records[info->sequence].paused;
  return (engine_->state_->cores[index_].flags & tween_detail::kPaused) == 0;
}

bool Tween::InSequence() const {
  const TweenInfo* info = Live();
  return info != nullptr && info->state == SlotState::Nested;
}

float Tween::duration() const {
  const TweenInfo* info = Live();
  return info != nullptr ? info->duration : 0.0f;
}

float Tween::elapsed() const {
  const TweenInfo* info = Live();
  if (info == nullptr || info->state == SlotState::Nested) return 0.0f;
  // Progress is a fraction of the duration: 0.25 of a 2 s tween gives 0.5 s.
  return engine_->state_->cores[index_].progress * info->duration;
}

Tween& Tween::SetEase(Ease ease) {
  if (Live() != nullptr) engine_->state_->cores[index_].ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (Live() != nullptr) {
    auto& flags = engine_->state_->cores[index_].flags;
    flags = unscaled ? static_cast<std::uint8_t>(flags | tween_detail::kUnscaled)
                     : static_cast<std::uint8_t>(flags & ~tween_detail::kUnscaled);
  }
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  // The negated >= refuses NaN as well. The test comes before Live(), so a bad scale throws even
  // on a stale handle.
  if (!(scale >= 0.0f))
    throw std::invalid_argument("Tween::SetTimeScale: the scale must be >= 0, got " + std::to_string(scale));
  TweenInfo* info = Live();
  if (info != nullptr) {
    info->timeScale = scale;
    // The rate is progress per second: scale 0.5 on a 2 s tween gives 0.25, so it lasts 4 s. A
    // zero duration skips this, which avoids a division by zero.
    if (info->duration > 0.0f) engine_->state_->cores[index_].rate = scale / info->duration;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (TweenInfo* info = Live()) info->target = target;
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (TweenInfo* info = Live()) engine_->state_->SetCallback(info->onComplete, std::move(callback));
  return *this;
}

namespace {

// Callers run this before they change anything, so a refused call leaves the tween as it was.
void RefuseNested(const TweenInfo& info, const char* where) {
  if (info.state == SlotState::Nested)
    throw std::logic_error(std::string(where) + ": the tween belongs to a sequence; control the sequence instead");
}

}  // namespace

void Tween::Pause() {
  if (const TweenInfo* info = Live()) {
    RefuseNested(*info, "Tween::Pause");
    engine_->state_->cores[index_].flags |= tween_detail::kPaused;
  }
}

void Tween::Play() {
  if (const TweenInfo* info = Live()) {
    RefuseNested(*info, "Tween::Play");
    engine_->state_->cores[index_].flags &= static_cast<std::uint8_t>(~tween_detail::kPaused);
  }
}

void Tween::Kill(bool complete) {
  if (const TweenInfo* info = Live()) {
    RefuseNested(*info, "Tween::Kill");
    complete ? engine_->state_->CompleteTween(index_) : engine_->state_->KillTween(index_);
  }
}

void Tween::Complete() {
  if (const TweenInfo* info = Live()) {
    RefuseNested(*info, "Tween::Complete");
    engine_->state_->CompleteTween(index_);
  }
}

}  // namespace engine
