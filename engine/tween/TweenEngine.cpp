/*
 * Checks the arguments of the public calls and passes the work to the shared State, which owns the
 * pools. A factory call packs its arguments into CreateArgs, has State fill a slot, and returns a
 * handle made of the slot's index and current generation. Calls on many items walk the tweens on
 * their own and the sequences; a nested tween is reached only through its sequence. The walks that
 * kill hold a Busy guard throughout, because they run user callbacks that may kill or create other
 * items. Time comes in through Step, called by hand or by the system that Attach registers.
 */
#include "engine/tween/TweenEngine.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/TweenEngineState.h"

namespace engine {

using tween_detail::CreateArgs;
using tween_detail::Op;
using tween_detail::State;

namespace {

// NaN fails the >= test and so is refused; infinity passes it and needs its own test. Zero is
// allowed and gives a tween that is done at its first step.
void CheckDuration(float duration, const char* where) {
  if (!(duration >= 0.0f) || std::isinf(duration))
    throw std::invalid_argument(std::string(where) + ": the duration must be a finite number of seconds >= 0, got " +
                                std::to_string(duration));
}

// A null `get` means the tween has no getter, as for a To with a given start. A getter that was
// passed but is empty is an error.
void CheckAccessors(const tween_detail::Accessor& set, const tween_detail::Accessor* get, const char* where) {
  if (set.thunk == nullptr) throw std::invalid_argument(std::string(where) + ": the setter is empty");
  if (get != nullptr && get->thunk == nullptr)
    throw std::invalid_argument(std::string(where) + ": the getter is empty");
}

}  // namespace

TweenEngine::TweenEngine(const TweenSettings& settings)
    : state_(std::make_unique<State>(settings.tweenCapacity, settings.sequenceCapacity, settings.defaultEase)) {}

// The registered system captures `this`, so it must leave the world before the engine is gone.
TweenEngine::~TweenEngine() { Detach(); }

void TweenEngine::Attach(World& world) {
  // Drops an earlier attachment first, so attaching twice, even to the same world, leaves one
  // registered system and not two steps per frame.
  Detach();
  world_ = &world;
  FollowFrames(&world);
  systemId_ = world.AddSystem(FramePhase::AfterUpdate, [this] {
    const Clock& clock = world_->clock();
    Step(clock.deltaTime, clock.unscaledDeltaTime);
  });
}

void TweenEngine::Detach() {
  // Makes a second call harmless, which the destructor and Attach rely on.
  if (world_ == nullptr) return;
  world_->RemoveSystem(systemId_);
  // State holds a pointer into the world's clock, which must not outlive the attachment.
  FollowFrames(nullptr);
  world_ = nullptr;
  systemId_ = 0;
}

void TweenEngine::Step(float scaledDelta, float unscaledDelta) { state_->Step(scaledDelta, unscaledDelta); }

void TweenEngine::FollowFrames(const World* world) {
  // Hands over the address of the counter, not its value, so each new sequence can read the frame
  // number current at that moment.
  state_->FollowFrames(world != nullptr ? &world->clock().frameCount : nullptr);
}

Tween TweenEngine::Make(TweenValueKind kind, Mode mode, const tween_detail::Accessor& set,
                        const tween_detail::Accessor* get, const float* from, const float* to, float duration) {
  // Names the public call in error messages, since users never call Make themselves.
  const char* where = mode == Mode::By ? "TweenEngine::By" : "TweenEngine::To";
  CheckDuration(duration, where);
  CheckAccessors(set, get, where);
  // CreateArgs only points at the caller's accessors and arrays. That is enough because NewTween
  // copies what it needs before it returns. `from` is null for By and ToFromStart, whose branches
  // there do not read it.
  CreateArgs args{kind, mode == Mode::By ? Op::By : Op::To, mode == Mode::ToFromStart, &set, get, from, to, duration,
                  nullptr};
  const std::uint32_t index = state_->NewTween(args);
  // The generation is read after the slot is taken. It goes up when the tween dies, so this handle
  // cannot match a later tween in the same slot.
  return Tween(this, index, state_->infos[index].generation);
}

Tween TweenEngine::ByAngles(const Getter<Quaternion>& get, const Setter<Quaternion>& set, const Vector3& degrees,
                            float duration) {
  CheckDuration(duration, "TweenEngine::ByAngles");
  CheckAccessors(set.data(), &get.data(), "TweenEngine::ByAngles");
  // The fourth float is padding: NewTween copies all four components whatever the kind.
  const float amount[4] = {degrees.x, degrees.y, degrees.z, 0.0f};
  CreateArgs args{TweenValueKind::Quaternion, Op::ByAngles, false, &set.data(), &get.data(), nullptr, amount, duration,
                  nullptr};
  const std::uint32_t index = state_->NewTween(args);
  return Tween(this, index, state_->infos[index].generation);
}

namespace {

// Throws before it draws a seed, so a refused shake does not advance the random generator and
// later shakes in a seeded run stay the same.
ShakeParams MakeShake(float duration, const ShakeOptions& options, const char* where) {
  if (options.vibrato < 0)
    throw std::invalid_argument(std::string(where) + ": vibrato must be >= 0, got " + std::to_string(options.vibrato));
  ShakeParams p;
  p.strength = options.strength;
  // Clamps to 0..180 degrees. With this nesting NaN becomes 0, since fmax returns its other
  // argument.
  p.randomness = std::fmin(std::fmax(options.randomness, 0.0f), 180.0f);
  p.fade = options.fade;
  // The seed comes from the engine's generator, so a run with a fixed seed shakes the same way.
  p.seed = Random::NextUInt();
  // Shakes per second times seconds, cut to a whole number, but at least 2: vibrato 10 over 0.5 s
  // gives 5 segments, over 0.1 s it gives 2.
  p.segments = std::max(2, static_cast<int>(static_cast<float>(options.vibrato) * duration));
  return p;
}

}  // namespace

Tween TweenEngine::Shake(const Getter<Vector3>& get, const Setter<Vector3>& set, float duration,
                         const ShakeOptions& options) {
  CheckDuration(duration, "TweenEngine::Shake");
  CheckAccessors(set.data(), &get.data(), "TweenEngine::Shake");
  const ShakeParams shake = MakeShake(duration, options, "TweenEngine::Shake");
  // Start and end are null because a shake is described by its parameters alone. NewTween copies
  // `shake`, so a local is enough.
  CreateArgs args{
      TweenValueKind::Vector3, Op::Shake, false, &set.data(), &get.data(), nullptr, nullptr, duration, &shake};
  const std::uint32_t index = state_->NewTween(args);
  return Tween(this, index, state_->infos[index].generation);
}

Tween TweenEngine::ShakeAngles(const Getter<Quaternion>& get, const Setter<Quaternion>& set, float duration,
                               const ShakeOptions& options) {
  CheckDuration(duration, "TweenEngine::ShakeAngles");
  CheckAccessors(set.data(), &get.data(), "TweenEngine::ShakeAngles");
  const ShakeParams shake = MakeShake(duration, options, "TweenEngine::ShakeAngles");
  CreateArgs args{TweenValueKind::Quaternion, Op::ShakeAngles, false, &set.data(), &get.data(), nullptr, nullptr,
                  duration, &shake};
  const std::uint32_t index = state_->NewTween(args);
  return Tween(this, index, state_->infos[index].generation);
}

Sequence TweenEngine::CreateSequence() {
  const std::uint32_t index = state_->NewSequence();
  return Sequence(this, index, state_->records[index].generation);
}

void TweenEngine::PauseAll() {
  // Only tweens on their own carry a pause flag that counts; nested ones follow the `paused` field
  // of their sequence, set below.
  state_->ForEachAloneTween([this](std::uint32_t i) { state_->cores[i].flags |= tween_detail::kPaused; });
  state_->ForEachSequence([this](std::uint32_t i) { state_->records[i].paused = true; });
}

void TweenEngine::PlayAll() {
  state_->ForEachAloneTween(
      [this](std::uint32_t i) { state_->cores[i].flags &= static_cast<std::uint8_t>(~tween_detail::kPaused); });
  state_->ForEachSequence([this](std::uint32_t i) { state_->records[i].paused = false; });
}

void TweenEngine::KillAll(bool complete) {
  // Held for the whole walk, so that dead entries are not compacted out of the lists, nor their
  // slots reused, while the loops still go over them.
  State::Busy busy(*state_);
  auto& s = *state_;
  s.ForEachAloneTween([&](std::uint32_t i) {
    // A callback run earlier in the walk may have killed this one already. Killing it again would
    // list the slot as dying twice and free it twice.
    if (s.infos[i].state != tween_detail::SlotState::Alone) return;
    complete ? s.CompleteTween(i) : s.KillTween(i);
  });
  s.ForEachSequence([&](std::uint32_t i) {
    if (s.records[i].state != tween_detail::SlotState::Alone) return;
    // The false is withCallbacks, meant for the callbacks on the timeline. FinishSequence still
    // fires the sequence's own onComplete and onKill.
    complete ? s.CompleteSequence(i, false) : s.KillSequence(i);
  });
}

void TweenEngine::CompleteAll() { KillAll(true); }

namespace {

// The state test keeps a dying record, whose id is still in place, from matching. The text is
// compared by its stored length.
bool HasId(const tween_detail::SequenceRecord& s, std::string_view id) {
  return s.state == tween_detail::SlotState::Alone && std::string_view(s.id, s.idLength) == id;
}

}  // namespace

int TweenEngine::Pause(std::string_view id) {
  int count = 0;
  state_->ForEachSequence([&](std::uint32_t i) {
    if (HasId(state_->records[i], id)) {
      state_->records[i].paused = true;
      // Counts matches, not changes: a sequence that was paused already is included.
      ++count;
    }
  });
  return count;
}

int TweenEngine::Play(std::string_view id) {
  int count = 0;
  state_->ForEachSequence([&](std::uint32_t i) {
    if (HasId(state_->records[i], id)) {
      state_->records[i].paused = false;
      ++count;
    }
  });
  return count;
}

int TweenEngine::Kill(std::string_view id, bool complete) {
  // Callbacks run between the comparisons, so the characters behind `id` must stay alive until
  // this returns.
  State::Busy busy(*state_);
  int count = 0;
  state_->ForEachSequence([&](std::uint32_t i) {
    if (!HasId(state_->records[i], id)) return;
    complete ? state_->CompleteSequence(i, false) : state_->KillSequence(i);
    ++count;
  });
  return count;
}

int TweenEngine::Complete(std::string_view id) { return Kill(id, true); }

// Slots are reused, so a higher index does not mean a newer sequence. The serial goes up with each
// creation and decides: serial 9 in slot 0 beats serial 4 in slot 3.
Sequence TweenEngine::Find(std::string_view id) {
  std::uint32_t best = tween_detail::kNone;
  std::uint64_t bestSerial = 0;
  state_->ForEachSequence([&](std::uint32_t i) {
    const auto& s = state_->records[i];
    if (HasId(s, id) && s.serial > bestSerial) {
      best = i;
      bestSerial = s.serial;
    }
  });
  if (best == tween_detail::kNone) return {};
  return Sequence(this, best, state_->records[best].generation);
}

int TweenEngine::KillTarget(const void* target, bool complete) {
  // Null is the target of a sequence that was never given one, so without this test a null
  // argument would match all of those.
  if (target == nullptr) return 0;
  State::Busy busy(*state_);
  auto& s = *state_;
  int count = 0;
  s.ForEachAloneTween([&](std::uint32_t i) {
    if (s.infos[i].state != tween_detail::SlotState::Alone || s.infos[i].target != target) return;
    complete ? s.CompleteTween(i) : s.KillTween(i);
    ++count;
  });
  s.ForEachSequence([&](std::uint32_t i) {
    // A sequence counts once, however many of its tweens have this target, and it is killed as a
    // whole.
    if (s.records[i].state != tween_detail::SlotState::Alone || !s.SequenceTouches(i, target)) return;
    complete ? s.CompleteSequence(i, false) : s.KillSequence(i);
    ++count;
  });
  return count;
}

void TweenEngine::Reserve(std::uint32_t tweens, std::uint32_t sequences) { state_->Reserve(tweens, sequences); }
void TweenEngine::SetDefaultEase(Ease ease) { state_->defaultEase = ease; }
Ease TweenEngine::defaultEase() const { return state_->defaultEase; }
std::uint32_t TweenEngine::tweenCapacity() const { return state_->tweenCapacity(); }
std::uint32_t TweenEngine::sequenceCapacity() const { return state_->sequenceCapacity(); }
std::uint32_t TweenEngine::liveTweenCount() const { return state_->liveTweens(); }
std::uint32_t TweenEngine::liveSequenceCount() const { return state_->liveSequences(); }

}  // namespace engine
