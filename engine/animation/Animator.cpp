/*
 * Plays a state graph by keeping one or two playbacks, each a state index with a normalised phase.
 * Evaluate drives it: it binds the controller if that changed, advances the phases, finishes a
 * running fade or looks for a transition, then adds the weighted clips to the binding and applies
 * them. States, parameters and clips are handled as indices into the bound controller, so
 * EnsureBound must size the arrays before they are used. The buffer weights_ is shared scratch
 * that MotionWeights refills for one state at a time.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// An inactive component only stores the reference here; Restart then runs from OnEnable.
void Animator::SetController(AnimatorController* controller) {
  controller_ = controller != nullptr ? AssetRef<AnimatorController>(controller->name, controller) : AssetRef<AnimatorController>();
  if (isActiveAndEnabled()) Restart();
}

// Rebuilds all that depends on the controller, but only when its address differs from the bound
// one, so the call in each Evaluate is cheap. The buffers get their final size here, which lets
// later frames reuse them.
void Animator::EnsureBound() {
  const AnimatorController* c = controller_.get();
  if (c == bound_) return;
  bound_ = c;
  stateClips_.clear();
  binding_.Clear();
  if (c == nullptr) return;
  const std::vector<const AnimationClip*> clips = c->Clips();
  binding_.Bind(transform(), clips);
  // Starts at 1 because MotionWeights writes weights_[0] even for a state without motions.
  std::size_t most = 1;
  for (const AnimatorState& s : c->states) {
    std::vector<std::size_t>& indices = stateClips_.emplace_back();
    for (const AnimatorMotion& m : s.motions) indices.push_back(static_cast<std::size_t>(binding_.IndexOf(m.clip)));
    most = std::max(most, s.motions.size());
  }
  // Values start at zero and false here; Restart is what copies in the controller's defaults.
  values_.assign(c->parameters.size(), Value{});
  weights_.assign(most, 0.0f);
  clipWeights_.assign(clips.size(), 0.0f);
}

void Animator::Restart() {
  EnsureBound();
  const AnimatorController* c = controller_.get();
  next_ = Playback{};
  fadeElapsed_ = fadeDuration_ = 0.0f;
  // A state of -1 makes Evaluate return early, so no pose is written without a state to play.
  if (c == nullptr || c->states.empty()) {
    current_ = Playback{};
    return;
  }
  for (std::size_t i = 0; i < c->parameters.size(); ++i) values_[i] = {c->parameters[i].defaultFloat, c->parameters[i].defaultBool};
  current_ = Playback{c->defaultState, 0.0f};
  // A step of zero seconds still checks the transitions, so one whose conditions hold at the
  // defaults can begin right here.
  Evaluate(0.0f);
}

void Animator::OnEnable() { Restart(); }

void Animator::Update() { Evaluate(world().clock().deltaTime * speed_); }

// Finds the index shared by the controller's parameters and values_. A missing controller, an
// unknown name and a wrong type all end in the same exception, so callers can use the result
// unchecked.
int Animator::Parameter(std::string_view name, AnimatorParameter::Type type) const {
  const AnimatorController* c = controller_.get();
  const int i = c != nullptr ? c->ParameterIndex(name) : -1;
  if (i < 0 || c->parameters[static_cast<std::size_t>(i)].type != type) {
    throw std::invalid_argument("Animator of \"" + gameObject().name() + "\": the controller \"" + (c != nullptr ? c->name : std::string("(none)")) +
                                "\" has no " + (type == AnimatorParameter::Type::Float ? "float" : "bool") + " parameter \"" + std::string(name) + "\"");
  }
  return i;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, AnimatorParameter::Type::Float);
  // Before the first binding values_ is empty, and the index would be out of range.
  if (values_.size() <= static_cast<std::size_t>(i)) EnsureBound();
  values_[static_cast<std::size_t>(i)].number = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, AnimatorParameter::Type::Bool);
  if (values_.size() <= static_cast<std::size_t>(i)) EnsureBound();
  values_[static_cast<std::size_t>(i)].flag = value;
}

// Being const, this cannot bind, so it answers with the controller's default while values_ has no
// entry yet.
float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameter::Type::Float);
  return static_cast<std::size_t>(i) < values_.size() ? values_[static_cast<std::size_t>(i)].number : controller_->parameters[static_cast<std::size_t>(i)].defaultFloat;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameter::Type::Bool);
  return static_cast<std::size_t>(i) < values_.size() ? values_[static_cast<std::size_t>(i)].flag : controller_->parameters[static_cast<std::size_t>(i)].defaultBool;
}

std::string_view Animator::currentStateName() const {
  const AnimatorController* c = controller_.get();
  if (c == nullptr || current_.state < 0) return {};
  return c->states[static_cast<std::size_t>(current_.state)].name;
}

float Animator::transitionProgress() const {
  if (next_.state < 0) return 0.0f;
  return fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
}

// Entries past this state's motion count keep old numbers, so readers must stop at motions.size().
// The thresholds must be rising. With thresholds 1 and 3 and a parameter of 1.5, t is 0.25 and the
// weights are 0.75 and 0.25.
void Animator::MotionWeights(int state) {
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(state)];
  const std::size_t n = s.motions.size();
  std::fill(weights_.begin(), weights_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
  if (n == 1 || s.blendParameter < 0) {
    weights_[0] = 1.0f;
    return;
  }
  const float v = values_[static_cast<std::size_t>(s.blendParameter)].number;
  if (v <= s.motions.front().threshold) {
    weights_[0] = 1.0f;
    return;
  }
  if (v >= s.motions.back().threshold) {
    weights_[n - 1] = 1.0f;
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const float a = s.motions[i].threshold, b = s.motions[i + 1].threshold;
    if (v >= a && v <= b) {
      const float t = b > a ? (v - a) / (b - a) : 0.0f;
      weights_[i] = 1.0f - t;
      weights_[i + 1] = t;
      return;
    }
  }
}

// Averages the clip lengths by blend weight: 1.0 s at 0.75 and 0.6 s at 0.25 give 0.9 s. The lower
// bound keeps Advance from dividing by zero. Overwrites weights_.
float Animator::StateLength(int state) {
  MotionWeights(state);
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(state)];
  float length = 0.0f;
  for (std::size_t i = 0; i < s.motions.size(); ++i) length += weights_[i] * s.motions[i].clip->length();
  return std::max(length, 1e-4f);
}

void Animator::Advance(Playback& p, float seconds) {
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(p.state)];
  // The phase is left unwrapped, since Holds compares it with exit times that may exceed 1.
  p.phase += seconds * s.speed / StateLength(p.state);
}

void Animator::AddState(const Playback& p, float weight) {
  // Needed again because weights_ may hold the other state's weights after Advance.
  MotionWeights(p.state);
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(p.state)];
  float phase = p.phase;
  // Phase 2.25 becomes 0.25. Every clip is then sampled at that share of its own length, which
  // keeps clips of different lengths in step.
  if (s.loop) phase -= std::floor(phase);
  else phase = std::clamp(phase, 0.0f, 1.0f);
  for (std::size_t i = 0; i < s.motions.size(); ++i) {
    const float w = weights_[i] * weight;
    if (w <= 0.0f) continue;
    const std::size_t clip = stateClips_[static_cast<std::size_t>(p.state)][i];
    binding_.Add(clip, phase * s.motions[i].clip->length(), w);
    // Summed, because both states of a fade may use the same clip.
    clipWeights_[clip] += w;
  }
}

bool Animator::Holds(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.test) {
      case AnimatorCondition::Test::IsTrue: if (!v.flag) return false; break;
      case AnimatorCondition::Test::IsFalse: if (v.flag) return false; break;
      case AnimatorCondition::Test::Greater: if (!(v.number > c.threshold)) return false; break;
      case AnimatorCondition::Test::Less: if (!(v.number < c.threshold)) return false; break;
    }
  }
  // Once passed, an exit time stays passed, even when a looping state starts another round.
  return t.exitTime < 0.0f || current_.phase >= t.exitTime;
}

void Animator::Evaluate(float seconds) {
  EnsureBound();
  if (bound_ == nullptr || current_.state < 0) return;
  Advance(current_, seconds);
  if (next_.state >= 0) {
    Advance(next_, seconds);
    fadeElapsed_ += seconds;
    if (fadeElapsed_ >= fadeDuration_) {
      // The phase reached during the fade is carried over, so the motion goes on without a jump.
      // Transitions are not checked again until the next call.
      current_ = next_;
      next_ = Playback{};
      fadeElapsed_ = fadeDuration_ = 0.0f;
    }
  } else {
    for (const AnimatorTransition& t : bound_->transitions) {
      // A negative source means any state, except that the target must not re-enter itself.
      const bool leaves = t.from == current_.state || (t.from < 0 && t.to != current_.state);
      if (!leaves || !Holds(t)) continue;
      if (t.duration <= 0.0f) {
        current_ = Playback{t.to, 0.0f};
      } else {
        next_ = Playback{t.to, 0.0f};
        fadeElapsed_ = 0.0f;
        fadeDuration_ = t.duration;
      }
      break;
    }
  }

  std::fill(clipWeights_.begin(), clipWeights_.end(), 0.0f);
  binding_.Begin();
  // With 0.05 s of a 0.2 s fade elapsed, progress is 0.25 and the states get 0.75 and 0.25.
  // Without a fade it is 0, giving the current state full weight.
  const float progress = transitionProgress();
  AddState(current_, 1.0f - progress);
  if (next_.state >= 0) AddState(next_, progress);
  binding_.Apply();
}

}  // namespace engine
