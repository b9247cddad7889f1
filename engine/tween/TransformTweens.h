#pragma once
// Ready-made tweens of a Transform: move, rotate, scale and shake, world or local.
//
// Each returns a new tween that plays on its own from the next step, or can be appended to a
// sequence. Start values are read when the tween starts, so tweens appended one after another
// continue from where the previous one left the transform. The transform is the tween's target:
// kill its tweens (TweenEngine::KillTarget(&transform)) before its object is destroyed.
// "By" tweens add to whatever else moves the transform meanwhile, so two of them add up.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

class Transform;

/// World position to `to`.
Tween Move(TweenEngine& engine, Transform& transform, const Vector3& to, float duration);
/// Local position to `to`.
Tween MoveLocal(TweenEngine& engine, Transform& transform, const Vector3& to, float duration);
/// World position by `amount`.
Tween MoveBy(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration);
/// Local position by `amount`.
Tween MoveByLocal(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration);

/// World rotation to `to`, the shortest way round.
Tween Rotate(TweenEngine& engine, Transform& transform, const Quaternion& to, float duration);
/// World rotation to Euler angles in degrees, the shortest way round.
Tween Rotate(TweenEngine& engine, Transform& transform, const Vector3& toDegrees, float duration);
/// Local rotation to `to`, the shortest way round.
Tween RotateLocal(TweenEngine& engine, Transform& transform, const Quaternion& to, float duration);
/// Local rotation to Euler angles in degrees, the shortest way round.
Tween RotateLocal(TweenEngine& engine, Transform& transform, const Vector3& toDegrees, float duration);
/// Turns the world rotation by Euler angles in degrees (360 on one axis is a full turn).
Tween RotateBy(TweenEngine& engine, Transform& transform, const Vector3& degrees, float duration);
/// Turns the local rotation by Euler angles in degrees.
Tween RotateByLocal(TweenEngine& engine, Transform& transform, const Vector3& degrees, float duration);

/// Local scale to `to`.
Tween Scale(TweenEngine& engine, Transform& transform, const Vector3& to, float duration);
/// Local scale to (to, to, to).
Tween Scale(TweenEngine& engine, Transform& transform, float to, float duration);
/// Local scale by `amount`.
Tween ScaleBy(TweenEngine& engine, Transform& transform, const Vector3& amount, float duration);

/// Shakes the local position around where it is, ending where it would be without the shake.
Tween ShakePosition(TweenEngine& engine, Transform& transform, float duration, const ShakeOptions& options = {});
/// Shakes the local rotation by up to options.strength degrees per axis.
Tween ShakeRotation(TweenEngine& engine, Transform& transform, float duration, const ShakeOptions& options = {});

}  // namespace engine
