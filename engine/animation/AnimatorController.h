#pragma once
// engine::AnimatorController — the asset an Animator runs: parameters, states and the
// transitions between them. Content YAML (ParseAnimatorController):
//
//   parameters:                    # name: {float: default} or {bool: default}
//     SpeedFactor: {float: 0}
//     IsGrounded: {bool: true}
//   defaultState: Idle             # default: the first state
//   states:
//     - {name: Idle, clip: Runner.Idle, loop: true}          # one clip
//     - name: Run                                            # a 1-D blend tree
//       loop: true
//       speed: 1                   # playing speed (default 1)
//       blend:
//         parameter: SpeedFactor   # a float parameter
//         clips: [{clip: Runner.Idle, threshold: 0}, {clip: Runner.Run, threshold: 1}]
//   transitions:                   # checked in order; "any" leaves every state but the target
//     - {from: Idle, to: Run, when: [LevelStarted], duration: 0.2}
//     - {from: Landing, to: Run, exitTime: 0.9, duration: 0.1}
//     - {from: any, to: Win, when: [LevelSucceeded, "SpeedFactor > 0.5"]}
//
// A condition is a bool parameter ("IsGrounded"), its negation ("!IsGrounded") or a float
// parameter compared with a number ("SpeedFactor < 0.05", ">" or "<"); a transition fires when
// all its conditions hold and, with an `exitTime`, once the source state has played that share
// of its length (a transition with neither fires when its source state ends). `duration` is the
// cross-fade in seconds (default 0.1).
//
// A blend tree's clips are sorted by threshold; the parameter blends the two around it
// (clamped to the first and last), and the clips keep step by their share of the state's
// length. Every clip of a state plays from its start when the state is entered.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorParameter {
  enum class Type { Float, Bool };
  std::string name;
  Type type = Type::Float;
  float defaultFloat = 0.0f;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Test { IsTrue, IsFalse, Greater, Less };
  int parameter = -1;  ///< index into parameters
  Test test = Test::IsTrue;
  float threshold = 0.0f;
};

struct AnimatorMotion {
  const AnimationClip* clip = nullptr;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  std::vector<AnimatorMotion> motions;  ///< one, or a blend tree's clips by rising threshold
  int blendParameter = -1;              ///< a float parameter; -1 for a single clip
  bool loop = false;
  float speed = 1.0f;
};

struct AnimatorTransition {
  int from = -1;  ///< a state index, -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;  ///< share of the source state's length; < 0 for none
  float duration = 0.1f;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  /// The index of the parameter, state; -1 when there is none.
  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  /// Every distinct clip of the states, in order of first use.
  std::vector<const AnimationClip*> Clips() const;
};

using ClipLookup = std::function<const AnimationClip*(std::string_view name)>;

/// Reads a controller named `name`; clips are found with `clips`. Every problem is a
/// ResourceError "file:line:column: problem".
AnimatorController ParseAnimatorController(std::string_view text, const std::string& fileName, std::string name, const ClipLookup& clips);

}  // namespace engine
