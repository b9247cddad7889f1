/*
 * Builds tweens of a Transform by pairing a getter with a setter and handing both to the engine.
 * The small helpers at the top make those pairs for world and local position and rotation and for
 * local scale; the public functions choose a pair and an engine call. To heads for an end value,
 * By and ByAngles apply a relative change, and Shake and ShakeAngles wobble around the current
 * value. No state is kept here, and the returned Tween is the caller's handle.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Each helper names the Transform method as a template argument, so the accessor stores only the
// transform's address, which is also its target. The transform is not copied and must outlive the
// tween. A getter and setter used together must cover the same space, or the tween would read a
// local value and write it as a world one.
Getter<Vector3> WorldPosition(const Transform& t) { return Getter<Vector3>::Member<&Transform::position>(t); }
Setter<Vector3> SetWorldPosition(Transform& t) { return Setter<Vector3>::Member<&Transform::SetPosition>(t); }
Getter<Vector3> LocalPosition(const Transform& t) { return Getter<Vector3>::Member<&Transform::localPosition>(t); }
Setter<Vector3> SetLocalPosition(Transform& t) { return Setter<Vector3>::Member<&Transform::SetLocalPosition>(t); }
Getter<Quaternion> WorldRotation(const Transform& t) { return Getter<Quaternion>::Member<&Transform::rotation>(t); }
Setter<Quaternion> SetWorldRotation(Transform& t) { return Setter<Quaternion>::Member<&Transform::SetRotation>(t); }
Getter<Quaternion> LocalRotation(const Transform& t) {
  return Getter<Quaternion>::Member<&Transform::localRotation>(t);
}
Setter<Quaternion> SetLocalRotation(Transform& t) {
  return Setter<Quaternion>::Member<&Transform::SetLocalRotation>(t);
}
// Scale has only a local pair, so every scale tween below works relative to the parent.
Getter<Vector3> LocalScale(const Transform& t) { return Getter<Vector3>::Member<&Transform::localScale>(t); }
Setter<Vector3> SetLocalScale(Transform& t) { return Setter<Vector3>::Member<&Transform::SetLocalScale>(t); }

}  // namespace

Tween Move(TweenEngine& engine, Transform& transform, const Vector3& to, float duration) {
  return engine.To(WorldPosition(transform), SetWorldPosition(transform), to, duration);
}

Tween MoveLocal(TweenEngine& engine, Transform& transform, const Vector3& to, float duration) {
  return engine.To(LocalPosition(transform), SetLocalPosition(transform), to, duration);
}

// Passes a difference, not a destination: from x = 2, an amount of 3 on x leads to 5 if nothing
// else moves the transform.
Tween MoveBy(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration) {
  return engine.By(WorldPosition(transform), SetWorldPosition(transform), amount, duration);
}

Tween MoveByLocal(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration) {
  return engine.By(LocalPosition(transform), SetLocalPosition(transform), amount, duration);
}

Tween Rotate(TweenEngine& engine, Transform& transform, const Quaternion& to, float duration) {
  return engine.To(WorldRotation(transform), SetWorldRotation(transform), to, duration);
}

Tween Rotate(TweenEngine& engine, Transform& transform, const Vector3& toDegrees, float duration) {
  // Once the angles become a quaternion, whole turns are lost: 360 degrees on one axis is the same
  // rotation as 0. Use RotateBy for full spins.
  return Rotate(engine, transform, Quaternion::Euler(toDegrees), duration);
}

Tween RotateLocal(TweenEngine& engine, Transform& transform, const Quaternion& to, float duration) {
  return engine.To(LocalRotation(transform), SetLocalRotation(transform), to, duration);
}

Tween RotateLocal(TweenEngine& engine, Transform& transform, const Vector3& toDegrees, float duration) {
  return RotateLocal(engine, transform, Quaternion::Euler(toDegrees), duration);
}

Tween RotateBy(TweenEngine& engine, Transform& transform, const Vector3& degrees, float duration) {
  // The degrees go to the engine unconverted, which is what lets a turn of 360 or more survive.
  return engine.ByAngles(WorldRotation(transform), SetWorldRotation(transform), degrees, duration);
}

Tween RotateByLocal(TweenEngine& engine, Transform& transform, const Vector3& degrees, float duration) {
  return engine.ByAngles(LocalRotation(transform), SetLocalRotation(transform), degrees, duration);
}

Tween Scale(TweenEngine& engine, Transform& transform, const Vector3& to, float duration) {
  return engine.To(LocalScale(transform), SetLocalScale(transform), to, duration);
}

Tween Scale(TweenEngine& engine, Transform& transform, float to, float duration) {
  // Picks the Vector3 overload, so a uniform scale follows the same path as a per-axis one.
  return Scale(engine, transform, Vector3{to, to, to}, duration);
}

Tween ScaleBy(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration) {
  // The amount is added, not multiplied: a scale of 2 with an amount of 0.5 ends at 2.5, not at 1.
  return engine.By(LocalScale(transform), SetLocalScale(transform), amount, duration);
}

Tween ShakePosition(TweenEngine& engine, Transform& transform, float duration, const ShakeOptions& options) {
  // Works on the local position, so a child shakes about its place under the parent while the
  // parent moves.
  return engine.Shake(LocalPosition(transform), SetLocalPosition(transform), duration, options);
}

Tween ShakeRotation(TweenEngine& engine, Transform& transform, float duration, const ShakeOptions& options) {
  // Uses ShakeAngles because the offsets are angles in degrees per axis, while the value read and
  // written is a quaternion.
  return engine.ShakeAngles(LocalRotation(transform), SetLocalRotation(transform), duration, options);
}

}  // namespace engine
