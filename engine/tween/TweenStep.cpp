// The per-frame half of the TweenEngine: stepping tweens on their own, playing sequences along
// their timelines, and writing values through the setters.

#include <algorithm>
#include <cstring>

#include "engine/core/Quaternion.h"
#include "engine/tween/EaseFunctions.h"
#include "engine/tween/TweenEngineState.h"

namespace engine::tween_detail {
namespace {

template <class T>
void Write(const TweenCore& c, const TweenInfo& info, const T& value) {
  reinterpret_cast<typename Setter<T>::Thunk>(c.thunk)(c.word, info.setExtra, value);
}

template <class T>
T Read(const TweenInfo& info) {
  return reinterpret_cast<typename Getter<T>::Thunk>(info.get.thunk)(info.get.word, info.get.extra);
}

template <class T>
void ApplyTo(const TweenCore& c, const TweenInfo& info, float e) {
  float v[4];
  for (int k = 0; k < 4; ++k) v[k] = c.a[k] + c.b[k] * e;
  Write<T>(c, info, TweenValue<T>::Unpack(v));
}

// Adds the growth of `offset` since the last write to the current value, so that other tweens
// writing the same value meanwhile keep their share.
template <class T>
void AddGrowth(const TweenCore& c, TweenInfo& info, const float* offset) {
  float v[4] = {};
  TweenValue<T>::Pack(Read<T>(info), v);
  for (int k = 0; k < 4; ++k) {
    v[k] += offset[k] - info.last[k];
    info.last[k] = offset[k];
  }
  Write<T>(c, info, TweenValue<T>::Unpack(v));
}

void TurnByGrowth(const TweenCore& c, TweenInfo& info, const Vector3& angles) {
  const Vector3 last{info.last[0], info.last[1], info.last[2]};
  const Quaternion turn = Quaternion::Euler(angles) * Quaternion::Inverse(Quaternion::Euler(last));
  info.last[0] = angles.x;
  info.last[1] = angles.y;
  info.last[2] = angles.z;
  Write<Quaternion>(c, info, (turn * Read<Quaternion>(info)).Normalized());
}

}  // namespace

void State::StartTween(std::uint32_t index) {
  TweenCore& c = cores[index];
  TweenInfo& info = infos[index];
  c.flags |= kStarted;
  if ((c.flags & kReadStart) == 0) return;
  float start[4] = {};
  switch (c.kind) {
    case TweenValueKind::Float: TweenValue<float>::Pack(Read<float>(info), start); break;
    case TweenValueKind::Vector2: TweenValue<Vector2>::Pack(Read<Vector2>(info), start); break;
    case TweenValueKind::Vector3: TweenValue<Vector3>::Pack(Read<Vector3>(info), start); break;
    case TweenValueKind::Vector4: TweenValue<Vector4>::Pack(Read<Vector4>(info), start); break;
    case TweenValueKind::Color: TweenValue<Color>::Pack(Read<Color>(info), start); break;
    case TweenValueKind::Quaternion: TweenValue<Quaternion>::Pack(Read<Quaternion>(info), start); break;
  }
  std::memcpy(c.a, start, sizeof c.a);
  for (int k = 0; k < 4; ++k) c.b[k] = c.kind == TweenValueKind::Quaternion ? info.end[k] : info.end[k] - start[k];
}

void State::ApplyEased(std::uint32_t index, float e) {
  TweenCore& c = cores[index];
  TweenInfo& info = infos[index];
  switch (c.op) {
    case Op::To:
      switch (c.kind) {
        case TweenValueKind::Float: Write<float>(c, info, c.a[0] + c.b[0] * e); return;
        case TweenValueKind::Vector2: ApplyTo<Vector2>(c, info, e); return;
        case TweenValueKind::Vector3: ApplyTo<Vector3>(c, info, e); return;
        case TweenValueKind::Vector4: ApplyTo<Vector4>(c, info, e); return;
        case TweenValueKind::Color: ApplyTo<Color>(c, info, e); return;
        case TweenValueKind::Quaternion:
          Write<Quaternion>(c, info,
                            Quaternion::SlerpUnclamped(TweenValue<Quaternion>::Unpack(c.a),
                                                       TweenValue<Quaternion>::Unpack(c.b), e));
          return;
      }
      return;
    case Op::By: {
      float offset[4];
      for (int k = 0; k < 4; ++k) offset[k] = c.b[k] * e;
      switch (c.kind) {
        case TweenValueKind::Float: AddGrowth<float>(c, info, offset); return;
        case TweenValueKind::Vector2: AddGrowth<Vector2>(c, info, offset); return;
        case TweenValueKind::Vector3: AddGrowth<Vector3>(c, info, offset); return;
        case TweenValueKind::Vector4: AddGrowth<Vector4>(c, info, offset); return;
        case TweenValueKind::Color: AddGrowth<Color>(c, info, offset); return;
        case TweenValueKind::Quaternion: return;  // refused when built
      }
      return;
    }
    case Op::ByAngles: TurnByGrowth(c, info, Vector3{c.b[0], c.b[1], c.b[2]} * e); return;
    case Op::Shake: {
      const Vector3 o = ShakeOffset(info.shake, e);
      const float offset[4] = {o.x, o.y, o.z, 0.0f};
      AddGrowth<Vector3>(c, info, offset);
      return;
    }
    case Op::ShakeAngles: TurnByGrowth(c, info, ShakeOffset(info.shake, e)); return;
  }
}

void State::ApplyNested(std::uint32_t index, float t) {
  TweenCore& c = cores[index];
  if ((c.flags & kStarted) == 0) StartTween(index);
  ApplyEased(index, ease_detail::Evaluate(c.ease, t));
}

void State::Step(float scaledDelta, float unscaledDelta) {
  Busy busy(*this);
  const float scaled = scaledDelta > 0.0f ? scaledDelta : 0.0f;
  const float unscaled = unscaledDelta > 0.0f ? unscaledDelta : 0.0f;

  // Tweens on their own: the hot loop. Only entries present when the step began are visited,
  // so tweens made by callbacks wait for the next step.
  const auto tweenCount = static_cast<std::uint32_t>(aloneTweens_.size());
  for (std::uint32_t i = 0; i < tweenCount; ++i) {
    const std::uint32_t index = aloneTweens_[i];
    if (index == kNone) continue;
    TweenCore& c = cores[index];
    if ((c.flags & kPaused) != 0) continue;
    if ((c.flags & kStarted) == 0) StartTween(index);
    const float dt = (c.flags & kUnscaled) != 0 ? unscaled : scaled;
    float p = c.progress + dt * c.rate;
    const bool done = p >= c.doneAt;
    if (done) p = 1.0f;
    c.progress = p;
    const float e = ease_detail::Evaluate(c.ease, p);
    if (c.op == Op::To && c.kind == TweenValueKind::Float) {
      const void* extra = (c.flags & kSetterExtra) != 0 ? infos[index].setExtra : nullptr;
      reinterpret_cast<Setter<float>::Thunk>(c.thunk)(c.word, extra, c.a[0] + c.b[0] * e);
    } else {
      ApplyEased(index, e);
    }
    if (done) FinishTween(index);
  }

  const auto sequenceCount = static_cast<std::uint32_t>(sequences_.size());
  for (std::uint32_t i = 0; i < sequenceCount; ++i) {
    const std::uint32_t index = sequences_[i];
    if (index == kNone) continue;
    const SequenceRecord& s = records[index];
    if (s.paused) continue;
    // A sequence starts in the frame after the one it was made in, wherever in that frame.
    if (frameCounter_ != nullptr && s.madeInFrame == *frameCounter_) continue;
    const double dt = static_cast<double>(s.unscaled ? unscaled : scaled) * s.timeScale;
    Advance(index, dt, true, false);
  }
}

// A sequence's playhead runs from 0 to its duration in each loop; a Yoyo loop of odd number
// maps play time p to timeline position duration - p. Items are applied only when the playhead
// crosses them, so tweens not yet reached read their start values when they are, and tweens
// already passed are not written again.
void State::Advance(std::uint32_t index, double seconds, bool withCallbacks, bool stopAtLoopEnd) {
  SequenceRecord& s = records[index];
  const std::uint32_t generation = s.generation;
  if (!s.started) {
    s.started = true;
    s.fresh = true;
  }
  double remaining = seconds;
  for (;;) {
    if (s.rewindPending) {
      s.rewindPending = false;
      if (!Rewind(index, generation)) return;
      s.fresh = true;
    }
    const double length = s.duration;
    const bool forward = s.loopType == LoopType::Restart || s.completedLoops % 2 == 0;
    const double before = s.position;
    double after = before + remaining;
    if (after >= length - kTimeEpsilon) after = length;
    remaining = std::max(0.0, remaining - (after - before));
    const bool fresh = s.fresh;
    s.fresh = false;
    s.position = after;
    const double from = forward ? before : length - before;
    const double to = forward ? after : length - after;
    if (!Render(index, generation, from, to, fresh, withCallbacks)) return;
    if (after < length) return;

    ++s.completedLoops;
    if (s.loops >= 0 && s.completedLoops >= s.loops) {
      FinishSequence(index);
      return;
    }
    if (stopAtLoopEnd) return;
    s.position = 0.0;
    // Rewinding waits for the next bit of time, so the frame that ends a loop shows its end.
    if (s.loopType == LoopType::Restart) s.rewindPending = true;
    // An endless sequence too short to measure plays one loop per step instead of spinning.
    if (length <= kTimeEpsilon ? s.loops < 0 : remaining <= 0.0) return;
  }
}

bool State::Render(std::uint32_t index, std::uint32_t generation, double from, double to, bool fresh,
                   bool withCallbacks) {
  SequenceRecord& s = records[index];
  auto alive = [&] { return s.generation == generation; };
  if (to >= from) {
    // Forwards: items in (from, to], or [from, to] at the start of a loop; the window is moved
    // by epsilon so that a point reached within it counts once, in this step.
    const double lo = fresh ? -1.0 : from + kTimeEpsilon;
    const double hi = to + kTimeEpsilon;
    for (std::uint32_t e = s.head; e != kNone;) {
      const std::uint32_t next = NextOf(e);
      if ((e & kCallbackTag) != 0) {
        const CallbackRecord& r = callbacks[e & ~kCallbackTag];
        if (withCallbacks && lo < r.at && hi >= r.at) {
          callbacks[e & ~kCallbackTag].callback();
          if (!alive()) return false;
        }
      } else {
        const TweenInfo& info = infos[e];
        const double start = info.at;
        const double end = start + info.duration;
        if (lo < end && hi >= start) {
          const float t = (info.duration <= 0.0f || hi >= end)
                              ? 1.0f
                              : static_cast<float>(std::clamp((to - start) / info.duration, 0.0, 1.0));
          ApplyNested(e, t);
          if (!alive()) return false;
        }
      }
      e = next;
    }
    return true;
  }
  // Backwards (a Yoyo loop): items in [to, from), last to first.
  const double hi = from - kTimeEpsilon;
  const double lo = to - kTimeEpsilon;
  for (std::uint32_t e = s.tail; e != kNone;) {
    const std::uint32_t prev = PrevOf(e);
    if ((e & kCallbackTag) != 0) {
      const CallbackRecord& r = callbacks[e & ~kCallbackTag];
      if (withCallbacks && hi > r.at && lo <= r.at) {
        callbacks[e & ~kCallbackTag].callback();
        if (!alive()) return false;
      }
    } else {
      const TweenInfo& info = infos[e];
      const double start = info.at;
      const double end = start + info.duration;
      if (hi > start && lo <= end) {
        const float t = (info.duration <= 0.0f || lo <= start)
                            ? 0.0f
                            : static_cast<float>(std::clamp((to - start) / info.duration, 0.0, 1.0));
        ApplyNested(e, t);
        if (!alive()) return false;
      }
    }
    e = prev;
  }
  return true;
}

// Restart: every tween that has played goes back to its start value, last to first, so that
// tweens sharing a value leave the first one's start.
bool State::Rewind(std::uint32_t index, std::uint32_t generation) {
  SequenceRecord& s = records[index];
  for (std::uint32_t e = s.tail; e != kNone;) {
    const std::uint32_t prev = PrevOf(e);
    if ((e & kCallbackTag) == 0 && (cores[e].flags & kStarted) != 0) {
      ApplyNested(e, 0.0f);
      if (s.generation != generation) return false;
    }
    e = prev;
  }
  return true;
}

}  // namespace engine::tween_detail
