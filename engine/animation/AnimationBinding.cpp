/*
 * Resolves clip curves to scene targets once, then blends clips into those targets each frame.
 * Bind fills linked tables: clips_ and curveSlots_ run in parallel, and a bound curve's entry
 * points into slots_, where clips that animate the same value meet. Add gathers weighted sums in
 * the slots and Apply turns them into final values, so Begin has to clear the sums before a
 * frame's first Add. The slots hold plain pointers, so bound objects must stay alive until Clear
 * or the next Bind.
 */
#include "engine/animation/AnimationBinding.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A child is tested before its descendants, and its whole subtree before its next sibling; `from`
// itself is not tested.
Transform* FindByName(Transform& from, std::string_view name) {
  for (Transform* child : from.children()) {
    if (child->gameObject().name() == name) return child;
    if (Transform* deeper = FindByName(*child, name)) return deeper;
  }
  return nullptr;
}

Transform* FindTarget(Transform& root, const std::string& path) {
  if (path.empty()) return &root;
  if (Transform* t = root.Find(path)) return t;
  // Fallback for a path like "Hips/Spine": look for Hips at any depth below the root, then follow
  // Spine from it. Only the first Hips found is tried. Without a slash, substr(0, npos) is the
  // whole path.
  const std::size_t slash = path.find('/');
  Transform* first = FindByName(root, std::string_view(path).substr(0, slash));
  if (first == nullptr || slash == std::string::npos) return first;
  return first->Find(std::string_view(path).substr(slash + 1));
}

}  // namespace

void AnimationBinding::Clear() {
  clips_.clear();
  curveSlots_.clear();
  slots_.clear();
  unbound_ = 0;
}

void AnimationBinding::Bind(Transform& root, std::span<const AnimationClip* const> clips) {
  Clear();
  for (const AnimationClip* clip : clips) {
    // A skipped null takes no index, so positions here can differ from those in the caller's list;
    // IndexOf gives the right one.
    if (clip == nullptr) continue;
    clips_.push_back(clip);
    std::vector<int>& map = curveSlots_.emplace_back();
    for (const AnimationCurve& curve : clip->curves()) {
      Transform* target = FindTarget(root, curve.path);
      Renderer* renderer = nullptr;
      const bool shader = curve.property == CurveProperty::Color || curve.property == CurveProperty::Float;
      if (target != nullptr && shader) renderer = target->gameObject().GetComponent<Renderer>();
      if (target == nullptr || (shader && renderer == nullptr)) {
        // Unbound curves still take an entry, because Add pairs map[c] with curves[c] by position.
        map.push_back(-1);
        ++unbound_;
        continue;
      }
      int found = -1;
      for (std::size_t s = 0; s < slots_.size() && found < 0; ++s) {
        const Slot& slot = slots_[s];
        if (slot.transform == target && slot.property == curve.property && slot.shaderProperty == curve.shaderProperty) found = static_cast<int>(s);
      }
      if (found < 0) {
        Slot slot;
        slot.transform = target;
        slot.renderer = renderer;
        slot.property = curve.property;
        slot.shaderProperty = curve.shaderProperty;
        slots_.push_back(slot);
        found = static_cast<int>(slots_.size() - 1);
      }
      map.push_back(found);
    }
  }
  CaptureRest();
}

int AnimationBinding::IndexOf(const AnimationClip* clip) const {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i] == clip) return static_cast<int>(i);
  }
  return -1;
}

Vector4 AnimationBinding::Read(const Slot& slot) const {
  switch (slot.property) {
    case CurveProperty::LocalPosition: {
      const Vector3 p = slot.transform->localPosition();
      return {p.x, p.y, p.z, 0};
    }
    case CurveProperty::LocalRotation: {
      const Quaternion q = slot.transform->localRotation();
      return {q.x, q.y, q.z, q.w};
    }
    case CurveProperty::LocalScale: {
      const Vector3 s = slot.transform->localScale();
      return {s.x, s.y, s.z, 0};
    }
    case CurveProperty::Color:
    case CurveProperty::Float: {
      // An override wins over the material's value; with neither, a colour rests at white and a
      // float at 0. Only material index 0 is read.
      const PropertySheet* overrides = slot.renderer->Overrides(0);
      if (const PropertyValue* p = overrides != nullptr ? overrides->Find(slot.shaderProperty) : nullptr) return p->value;
      if (const Material* m = slot.renderer->MaterialAt(0)) {
        if (slot.property == CurveProperty::Float) return {m->GetFloat(slot.shaderProperty), 0, 0, 0};
        const Color c = m->GetColor(slot.shaderProperty);
        return {c.r, c.g, c.b, c.a};
      }
      return slot.property == CurveProperty::Color ? Vector4{1, 1, 1, 1} : Vector4{};
    }
  }
  return {};
}

void AnimationBinding::Write(Slot& slot, const Vector4& v) {
  switch (slot.property) {
    case CurveProperty::LocalPosition: slot.transform->SetLocalPosition({v.x, v.y, v.z}); return;
    case CurveProperty::LocalRotation: slot.transform->SetLocalRotation(Quaternion(v.x, v.y, v.z, v.w)); return;
    case CurveProperty::LocalScale: slot.transform->SetLocalScale({v.x, v.y, v.z}); return;
    case CurveProperty::Color:
    case CurveProperty::Float:
      // Other overrides of the renderer stay: the block is read back, changed and set again.
      slot.renderer->GetPropertyBlock(block_);
      if (slot.property == CurveProperty::Color) block_.SetColor(slot.shaderProperty, Color{v.x, v.y, v.z, v.w});
      else block_.SetFloat(slot.shaderProperty, v.x);
      slot.renderer->SetPropertyBlock(block_);
      return;
  }
}

void AnimationBinding::CaptureRest() {
  for (Slot& slot : slots_) slot.rest = Read(slot);
}

void AnimationBinding::Begin() {
  for (Slot& slot : slots_) {
    slot.sum = {};
    slot.weight = 0.0f;
  }
}

void AnimationBinding::Add(std::size_t clip, float clipTime, float weight) {
  if (weight <= 0.0f || clip >= clips_.size()) return;
  const std::vector<AnimationCurve>& curves = clips_[clip]->curves();
  const std::vector<int>& map = curveSlots_[clip];
  for (std::size_t c = 0; c < curves.size(); ++c) {
    if (map[c] < 0) continue;
    Slot& slot = slots_[static_cast<std::size_t>(map[c])];
    Vector4 v = curves[c].Evaluate(clipTime);
    // q and -q are the same rotation, so without the flip two nearly equal poses could cancel out
    // in the sum. The first rotation added has nothing to be compared with.
    if (slot.property == CurveProperty::LocalRotation && slot.weight > 0.0f) {
      // Keep every rotation on the hemisphere of the first one added.
      if (v.x * slot.sum.x + v.y * slot.sum.y + v.z * slot.sum.z + v.w * slot.sum.w < 0.0f) v = {-v.x, -v.y, -v.z, -v.w};
    }
    slot.sum = {slot.sum.x + v.x * weight, slot.sum.y + v.y * weight, slot.sum.z + v.z * weight, slot.sum.w + v.w * weight};
    slot.weight += weight;
  }
}

void AnimationBinding::Apply() {
  for (Slot& slot : slots_) {
    // No clip has added to this value since Begin, so the object keeps what it has instead of
    // returning to rest.
    if (slot.weight <= 0.0f) continue;
    Vector4 v = slot.sum;
    // Missing weight goes to the rest value: x = 10 at weight 0.7 over a rest of 2 gives 7 + 2 *
    // 0.3 = 7.6. Surplus weight is divided out: 4 and 6 at weight 1 each give 10 / 2 = 5.
    // Rotations skip that division, as the normalising below removes any scale.
    if (slot.weight < 1.0f) {
      Vector4 r = slot.rest;
      const float rw = 1.0f - slot.weight;
      if (slot.property == CurveProperty::LocalRotation && r.x * v.x + r.y * v.y + r.z * v.z + r.w * v.w < 0.0f) r = {-r.x, -r.y, -r.z, -r.w};
      v = {v.x + r.x * rw, v.y + r.y * rw, v.z + r.z * rw, v.w + r.w * rw};
    } else if (slot.weight > 1.0f && slot.property != CurveProperty::LocalRotation) {
      v = {v.x / slot.weight, v.y / slot.weight, v.z / slot.weight, v.w / slot.weight};
    }
    if (slot.property == CurveProperty::LocalRotation) {
      const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
      // A zero sum has no direction to normalise, so the rest rotation is used.
      v = n > 0.0f ? Vector4{v.x / n, v.y / n, v.z / n, v.w / n} : slot.rest;
    }
    Write(slot, v);
  }
}

}  // namespace engine
