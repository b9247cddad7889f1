#pragma once
// engine::Animator — runs an AnimatorController on the objects below its own: float and bool
// parameters set by code, a state graph whose transitions fire on parameter conditions and exit
// times, 1-D blend trees and cross-fades between states.
//
// Template fields (AnimationComponents.cpp): `controller` (by name), `speed` (1).
//
// Each Update advances the current state (and, during a cross-fade, the next one) by the
// world's scaled delta time, fires at most one transition, and writes the blended pose (see
// AnimationBinding: values no clip animates keep their rest pose). It runs in Update, so that
// anything moving bones in LateUpdate (the soft-body controller) and the skinning at render time
// see this frame's pose. Enabling the component (again) restarts it from the default state with
// every parameter at its default, and writes that pose at once: disable and enable to reset.
// Per-frame work does not allocate.

#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/resources/AssetRef.h"

namespace engine {

class FieldVisitor;

class Animator final : public Component {
 public:
  const AnimatorController* controller() const { return controller_.get(); }
  /// Sets the controller (which must outlive its use) and restarts from its default state.
  void SetController(AnimatorController* controller);
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  /// Parameters by name. A name the controller lacks, or a parameter of the other type, is
  /// std::invalid_argument naming the object, the controller and the parameter.
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  /// The current state's index and name (during a cross-fade, the state being left).
  int currentState() const { return current_.state; }
  std::string_view currentStateName() const;
  bool isInTransition() const { return next_.state >= 0; }
  /// The state faded into, -1 when none.
  int nextState() const { return next_.state; }
  /// 0 .. 1 through the cross-fade; 0 when none.
  float transitionProgress() const;
  /// Share of the current state played (beyond 1 once a looping state has come round).
  float normalizedTime() const { return current_.phase; }
  /// The weight of each clip of the controller (AnimatorController::Clips order) in the last
  /// pose written.
  const std::vector<float>& clipWeights() const { return clipWeights_; }

  /// Advances by `seconds` of animation time and writes the pose; Update calls it with the
  /// frame's scaled delta times speed.
  void Evaluate(float seconds);
  /// Restarts from the default state with default parameters and writes that pose.
  void Restart();

  static void VisitFields(FieldVisitor& visitor, Animator& animator);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Playback {
    int state = -1;
    float phase = 0.0f;  // normalised time, counting on past 1
  };
  struct Value {
    float number = 0.0f;
    bool flag = false;
  };

  void EnsureBound();
  int Parameter(std::string_view name, AnimatorParameter::Type type) const;
  bool Holds(const AnimatorTransition& t) const;
  float StateLength(int state);
  // Fills the motion weights of `state` (by its blend parameter) into weights_ (per motion).
  void MotionWeights(int state);
  void AddState(const Playback& p, float weight);
  void Advance(Playback& p, float seconds);

  AssetRef<AnimatorController> controller_;
  float speed_ = 1.0f;

  AnimationBinding binding_;
  const AnimatorController* bound_ = nullptr;
  std::vector<std::vector<std::size_t>> stateClips_;  // per state, per motion: binding clip index
  std::vector<Value> values_;
  std::vector<float> weights_;
  std::vector<float> clipWeights_;
  Playback current_;
  Playback next_;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
};

}  // namespace engine
