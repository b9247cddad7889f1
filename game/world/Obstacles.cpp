/*
 * Drives the moving obstacles with tween sequences and carries out the randomizers' draws.
 * Enabling an obstacle resets it and, if allowed, calls StartMovement, which only queues a delay;
 * when that ends, AnimateMovement takes the current transform as home and starts the endless loop.
 * Both sequences are kept in fields so that StopMovement can pause whichever are valid. The
 * randomizers stand apart: they draw an index on enabling and apply it at once.
 */
#include "game/world/Obstacles.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Setter.h"

namespace Orvane::Application::Entities {
namespace {

// A uniform index in 0 .. count-1; std::out_of_range for an empty list.
std::size_t Pick(std::size_t count, const char* what) {
  // Checked first because Range(0, 0) has no index to offer that a caller could use.
  if (count == 0) throw std::out_of_range(std::string(what) + ": Index was outside the bounds of the array.");
  return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
}

}  // namespace

void MovableObstacle::OnEnable() {
  Element::OnEnable();
  // The reset precedes the start, so an override that restores state does so before the motion
  // reads it.
  OnReset();
  if (IsAutoStartAwailable()) StartMovement();
}

// RotatingObstacle ----------------------------------------------------------------------------

void RotatingObstacle::VisitFields(engine::FieldVisitor& v, RotatingObstacle& o) {
  MovableObstacle::VisitFields(v, o);
  v.Field("axis", o.axis);
  v.Field("clockwise", o.clockwise);
  v.Field("randomRotationDirection", o.randomRotationDirection);
  v.Field("time", o.time);
  v.Field("delayOnStart", o.delayOnStart);
}

void RotatingObstacle::StartMovement() {
  // The draw overwrites the clockwise field, so its loaded value counts only while
  // randomRotationDirection is off.
  if (randomRotationDirection) clockwise = engine::Random::Value() <= 0.5f;
  delayTween = Sequence({Delay(delayOnStart, [this] { AnimateMovement(); })});
}

// After 3 finished loops and a fraction of 0.5, turns is 3.5 and the angle 630 degrees times the
// axis weights, negated when sense_ is -1. Working from home_ instead of adding to the current
// rotation keeps rounding errors from building up.
void RotatingObstacle::SetTurn(RotatingObstacle& o, const float& fraction) {
  // Incremental loops: every loop turns a further half turn from where the last one ended.
  const float turns = static_cast<float>(o.moveSequence.IsValid() ? o.moveSequence.completedLoops() : 0) + fraction;
  o.transform().SetLocalRotation(engine::Quaternion::Euler(o.home_ + o.axis * (o.sense_ * 180.0f * turns)));
}

void RotatingObstacle::AnimateMovement() {
  home_ = transform().localEulerAngles();
  sense_ = clockwise ? 1.0f : -1.0f;
  // Linear easing keeps the speed constant across the join between two loops.
  moveSequence = Sequence({Value(time, 0.0f, 1.0f, engine::Setter<float>(&RotatingObstacle::SetTurn, *this))
                               .SetEase(engine::Ease::Linear),
                           Loops()});
}

void RotatingObstacle::StopMovement() {
  if (moveSequence.IsValid()) moveSequence.Pause();
  if (delayTween.IsValid()) delayTween.Pause();
}

// ShiftingObstacle ----------------------------------------------------------------------------

void ShiftingObstacle::VisitFields(engine::FieldVisitor& v, ShiftingObstacle& o) {
  MovableObstacle::VisitFields(v, o);
  v.Field("axis", o.axis);
  v.Field("moveRange", o.moveRange);
  v.Field("time", o.time);
  v.Field("delayOnStart", o.delayOnStart);
  v.Field("pause1", o.pause1);
  v.Field("pause2", o.pause2);
}

void ShiftingObstacle::StartMovement() {
  delayTween = Sequence({Delay(delayOnStart, [this] { AnimateMovement(); })});
}

void ShiftingObstacle::AnimateMovement() {
  // Both ends are fixed once, so the loops do not drift. From x = 5 with axis (1, 0, 0) and
  // moveRange 2, the slide runs to x = 7 and back. The axis is not normalized, so its length
  // scales the distance.
  const engine::Vector3 home = transform().localPosition();
  const engine::Vector3 far = home + axis * moveRange;
  moveSequence = Sequence({MoveLocal(time, far).SetEase(engine::Ease::InOutSine), Delay(pause1),
                           MoveLocal(time, home).SetEase(engine::Ease::InOutSine), Delay(pause2), Loops()});
}

void ShiftingObstacle::StopMovement() {
  if (moveSequence.IsValid()) moveSequence.Pause();
  if (delayTween.IsValid()) delayTween.Pause();
}

// Randomizers ---------------------------------------------------------------------------------

void MeshRandomizer::Awake() { targetFilter = gameObject().GetComponent<engine::MeshFilter>(); }

void MeshRandomizer::OnEnable() {
  const std::size_t index = Pick(meshes.size(), "MeshRandomizer.meshes");
  if (targetFilter != nullptr) targetFilter->SetSharedMesh(meshes[index].get());
}

void ObjectRandomizer::OnEnable() {
  const std::size_t index = Pick(nodes.size(), "ObjectRandomizer.nodes");
  // Everything goes off before the drawn node goes on, so a node listed twice still ends up
  // active. Drawing a null entry leaves them all off.
  for (auto& node : nodes)
    if (node.get() != nullptr) node.get()->Deactivate();
  if (nodes[index].get() != nullptr) nodes[index].get()->Activate();
}

}  // namespace Orvane::Application::Entities
