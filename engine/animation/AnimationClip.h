#pragma once
// engine::AnimationClip — keyframed curves over time for the objects below an animated one:
// local position, rotation and scale of transforms, and colour or float properties of their
// renderers (written into the renderer's property block, so no material is copied).
//
// A curve names its object by a '/'-separated path of names from the animated object ("" for
// the object itself, "Body/Head" a descendant); see ClipBinding for how a path that is not
// found there is looked up further. Values between keys follow the curve's interpolation;
// rotations turn along the shorter way between consecutive keys. Clips are assets: shared by
// every component that plays them, read from content YAML (ParseClip) or from glTF
// (GltfClips.h), and never changed while bound.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector4.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

/// What happens past the clip's end.
enum class AnimationWrapMode { Once, Loop, PingPong, ClampForever };

enum class CurveProperty { LocalPosition, LocalRotation, LocalScale, Color, Float };
enum class Interpolation { Linear, Smooth, Step };

struct AnimationCurve {
  std::string path;  ///< the animated object, from the clip's root
  CurveProperty property = CurveProperty::LocalPosition;
  ShaderPropertyId shaderProperty = 0;  ///< for Color and Float
  std::string shaderPropertyName;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;     ///< rising
  std::vector<Vector4> values;  ///< xyz for positions and scales, a quaternion xyzw, rgba, x

  /// The value at `time` (clamped to the first and last key). Allocation-free.
  Vector4 Evaluate(float time) const;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, AnimationWrapMode wrap, std::vector<AnimationCurve> curves);

  const std::string& name() const { return name_; }
  /// Seconds; at least the last key's time.
  float length() const { return length_; }
  AnimationWrapMode wrapMode() const { return wrap_; }
  const std::vector<AnimationCurve>& curves() const { return curves_; }

  /// The time within the clip that `time` seconds of playing reach, by the wrap mode (Once and
  /// ClampForever hold the end).
  float WrapTime(float time) const;

 private:
  std::string name_;
  float length_;
  AnimationWrapMode wrap_;
  std::vector<AnimationCurve> curves_;
};

/// Reads a clip description (content "Animations/*.yaml"):
///
///   length: 1.2          # seconds (default: the last key's time)
///   wrap: loop           # once (default), loop, pingpong, clampforever
///   curves:
///     - path: Mesh                   # "" or omitted: the animated object itself
///       property: localPosition      # localPosition, localRotation (Euler degrees, applied
///                                    # Z, X, Y), localScale, color, float
///       name: _BaseColor             # the renderer property, for color and float
///       interpolation: smooth        # linear (default), smooth (eases into every key), step
///       keys: [[0, [0, 0, 0]], [0.6, [0, 0.3, 0]], [1.2, [0, 0, 0]]]   # [time, value]
///
/// The clip is named `name`. Every problem is a ResourceError "file:line:column: problem".
AnimationClip ParseClip(std::string_view text, const std::string& fileName, std::string name);

}  // namespace engine
