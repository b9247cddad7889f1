#pragma once
// engine::AnimationBinding — a set of clips bound to the objects below one root, and the
// weighted pose they make together. The legacy Animation and the Animator both sample through it.
//
//   binding.Bind(root, clips);            // once: finds every curve's object (allocates)
//   binding.Begin();                      // each frame:
//   binding.Add(0, time0, 0.7f);          //   clip 0 at its time, with its weight
//   binding.Add(1, time1, 0.3f);
//   binding.Apply();                      //   writes the blend (no allocation)
//
// Each animated value (an object's local position, rotation or scale, or a renderer property)
// is one slot shared by every clip that animates it. A slot whose weights add up to less than 1
// is completed by its rest value, the value it had when bound (CaptureRest takes it again), so
// a clip that does not animate a bone lets the others' blend settle on the bone's rest pose.
// Positions, scales, colours and floats blend linearly; rotations by a normalised weighted sum.
//
// A curve's path is looked up from the root; when that fails, its first name is searched for
// depth first below the root and the rest of the path followed from there (so a model's clip,
// whose paths start at the model's own root, finds its objects however deep the model sits).
// A curve whose object (or, for colour and float curves, renderer) is not found stays unbound
// and does nothing.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer;
class Transform;

class AnimationBinding {
 public:
  /// Binds `clips` (which must outlive the binding) to the objects below `root`, and captures
  /// the rest values.
  void Bind(Transform& root, std::span<const AnimationClip* const> clips);
  /// Forgets every clip and target.
  void Clear();

  std::size_t clipCount() const { return clips_.size(); }
  const AnimationClip& clip(std::size_t index) const { return *clips_[index]; }
  /// The index of the clip, or -1.
  int IndexOf(const AnimationClip* clip) const;
  /// Curves of the bound clips whose object was not found.
  std::size_t unboundCurves() const { return unbound_; }

  /// Takes the slots' current values as their rest values.
  void CaptureRest();
  void Begin();
  /// Adds clip `clip` sampled at `clipTime` (already wrapped) with `weight` (ignored when ≤ 0).
  void Add(std::size_t clip, float clipTime, float weight);
  /// Writes the accumulated pose into the objects.
  void Apply();

 private:
  struct Slot {
    Transform* transform = nullptr;
    Renderer* renderer = nullptr;
    CurveProperty property = CurveProperty::LocalPosition;
    ShaderPropertyId shaderProperty = 0;
    Vector4 rest;
    Vector4 sum;
    float weight = 0.0f;
  };

  Vector4 Read(const Slot& slot) const;
  void Write(Slot& slot, const Vector4& value);

  std::vector<const AnimationClip*> clips_;
  std::vector<std::vector<int>> curveSlots_;  // per clip, per curve: slot index or -1
  std::vector<Slot> slots_;
  std::size_t unbound_ = 0;
  MaterialPropertyBlock block_;  // reused for renderer writes
};

}  // namespace engine
