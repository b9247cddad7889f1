// Tweener: the current sequence, the entity's list of sequences and the modifiers. The builders
// are in TweenerBuilders.cpp.
#include "framework/entities/Tweener.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenEngine.h"
#include "framework/entities/TweensManager.h"

namespace Orvane::Entities {

namespace {
// Most entities build one or two sequences at a time; room for a few avoids growing the list
// while they play.
constexpr std::size_t kReservedSequences = 4;
}  // namespace

engine::TweenEngine& Tweener::GetTweenEngine() const { return Managers::TweensManager::GetEngine(world()); }

engine::Tween Tweener::Add(engine::Tween tween) {
  if (!tween.IsValid()) return tween;
  GetSequence().Append(tween);
  SetTween(tween);
  return tween;
}

// --- Sequence management --------------------------------------------------------------------

void Tweener::ReserveSequences() {
  if (sequences_.capacity() < kReservedSequences) sequences_.reserve(kReservedSequences);
}

engine::Sequence Tweener::CreateSequence() {
  // Finished sequences are stale handles: forget them so that the list stays as long as what
  // actually plays.
  std::erase_if(sequences_, [](const engine::Sequence& s) { return !s.IsValid(); });
  ReserveSequences();
  engine::Sequence sequence = GetTweenEngine().CreateSequence();
  sequence.SetTarget(this);
  startedTweens_ = true;
  sequence_ = sequence;
  sequenceStep_ = Managers::TweensManager::GetStepCount();
  sequences_.push_back(sequence);
  return sequence;
}

engine::Sequence Tweener::GetSequence() {
  // A sequence the engine has stepped since it was created plays already and cannot grow.
  if (!sequence_.IsValid() || sequenceStep_ != Managers::TweensManager::GetStepCount()) CreateSequence();
  return sequence_;
}

engine::Sequence Tweener::Sequence(std::initializer_list<engine::Tween> /*tweens*/) {
  engine::Sequence sequence;
  if (sequence_.IsValid() && sequenceStep_ == Managers::TweensManager::GetStepCount()) sequence = sequence_;
  sequence_ = {};
  if (sequence.IsValid() && gameObject().layer() == engine::Layers::NameToLayer("UI")) sequence.SetUnscaled(true);
  return sequence;
}

engine::Sequence Tweener::Spawn(std::initializer_list<engine::Tween> /*tweens*/) { return {}; }

void Tweener::DestroySequence(engine::Sequence sequence, bool complete) {
  sequence.Kill(complete);
  const auto found = std::find(sequences_.begin(), sequences_.end(), sequence);
  if (found != sequences_.end()) sequences_.erase(found);
  if (sequence_ == sequence) sequence_ = {};
}

void Tweener::PauseSequence(engine::Sequence sequence) { sequence.Pause(); }
void Tweener::ResumeSequence(engine::Sequence sequence) { sequence.Play(); }

void Tweener::StopTweens(bool reset, bool complete) {
  // Last to first; a kill or completion callback may change the list, hence the bounds check.
  for (std::size_t i = sequences_.size(); i-- > 0;) {
    if (i >= sequences_.size()) continue;
    const engine::Sequence sequence = sequences_[i];
    if (!reset && sequence.id() == buttonScaleAnimationTweenName) continue;
    DestroySequence(sequence, complete);
  }
  // Skipped sequences keep playing, no longer tracked.
  sequences_.clear();
  if (!sequence_.IsValid()) sequence_ = {};
}

void Tweener::PauseTweens() {
  for (std::size_t i = sequences_.size(); i-- > 0;)
    if (i < sequences_.size()) PauseSequence(sequences_[i]);
}

void Tweener::ResumeTweens() {
  for (std::size_t i = sequences_.size(); i-- > 0;)
    if (i < sequences_.size()) ResumeSequence(sequences_[i]);
}

void Tweener::StopTween(std::string_view name, bool complete) {
  for (std::size_t i = sequences_.size(); i-- > 0;) {
    if (i >= sequences_.size()) continue;
    const engine::Sequence sequence = sequences_[i];
    if (sequence.IsValid() && sequence.id() == name) DestroySequence(sequence, complete);
  }
}

engine::Sequence Tweener::GetTween(std::string_view name) const {
  for (std::size_t i = sequences_.size(); i-- > 0;) {
    const engine::Sequence& sequence = sequences_[i];
    if (sequence.IsPlaying() && sequence.id() == name) return sequence;
  }
  return {};
}

void Tweener::SetTweenSpeed(std::string_view name, float speed) {
  engine::Sequence sequence = GetTween(name);
  if (sequence.IsValid()) sequence.SetTimeScale(speed);
}

void Tweener::SetTweensSpeed(float speed) {
  for (engine::Sequence& sequence : sequences_) sequence.SetTimeScale(speed);
}

void Tweener::OnDisable() { StopTweens(true, false); }

void Tweener::OnDestroy() {
  StopTweens(true, false);
  // The sequences StopTweens(false, …) let go and the tweens started on their own still carry
  // this entity as their target.
  if (startedTweens_) Managers::TweensManager::GetEngine().KillTarget(this);
}

// --- Modifiers ------------------------------------------------------------------------------

engine::Tween Tweener::Delay(float time) {
  GetSequence().AppendInterval(time);
  return {};
}

engine::Tween Tweener::Delay(float time, engine::Callback callback) {
  GetSequence().AppendInterval(time).AppendCallback(std::move(callback));
  return {};
}

engine::Tween Tweener::Delay(float min, float max) { return Delay(engine::Random::Range(min, max)); }

engine::Tween Tweener::Finish(engine::Callback callback) {
  GetSequence().AppendCallback(std::move(callback));
  return {};
}

engine::Tween Tweener::Complete(engine::Callback callback) {
  GetSequence().OnComplete(std::move(callback));
  return {};
}

engine::Tween Tweener::Kill(engine::Callback callback) {
  GetSequence().OnKill(std::move(callback));
  return {};
}

engine::Tween Tweener::Loops() { return Loops(-1, engine::LoopType::Restart); }

engine::Tween Tweener::Loops(int count, engine::LoopType type) {
  GetSequence().SetLoops(count, type);
  return {};
}

engine::Tween Tweener::Loops(engine::LoopType type) { return Loops(-1, type); }

engine::Tween Tweener::Name(std::string_view name) {
  GetSequence().SetId(name);
  return {};
}

}  // namespace Orvane::Entities
