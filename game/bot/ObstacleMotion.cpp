/*
 * Foretells the footprint of a thing carried by a spinning or sliding obstacle. Watch reduces the
 * obstacle's running motion to a few numbers in the track frame, and At applies them to the
 * current footprint without changing anything, so one Watch serves many look-ahead times. The
 * footprint given to At must belong to the same moment and track frame as the last Watch.
 * Clearance and Reach then measure the resulting rectangle for the steering.
 */
#include "game/bot/ObstacleMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "game/world/Obstacles.h"

namespace Orvane::Application::Bot {

// Splits each half axis into length and direction: (3, 4) becomes half 5 and unit (0.6, 0.8). An
// axis too short to divide by keeps a zero unit.
Footprint::Gauge Footprint::MakeGauge() const {
  Gauge g{across, along, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  g.half = std::sqrt(axisAcross * axisAcross + axisAlong * axisAlong);
  if (g.half > 1e-6f) g.unitAcross = axisAcross / g.half, g.unitAlong = axisAlong / g.half;
  g.otherHalf = std::sqrt(otherAcross * otherAcross + otherAlong * otherAlong);
  if (g.otherHalf > 1e-6f) g.otherUnitAcross = otherAcross / g.otherHalf, g.otherUnitAlong = otherAlong / g.otherHalf;
  return g;
}

// Measures the overshoot past each pair of sides and combines the two, which relies on the axes
// being perpendicular. With half lengths 1 and 2 along the frame's axes, a point (4, 6) from the
// centre overshoots by 3 and 4, so the clearance is 5.
float Footprint::Gauge::Clearance(float pointAcross, float pointAlong) const {
  const float dx = pointAcross - across, dz = pointAlong - along;
  // A degenerate axis (length 0) has a zero unit: the point's reach along it is 0.
  const float a = std::fmax(std::fabs(dx * unitAcross + dz * unitAlong) - half, 0.0f);
  const float b = std::fmax(std::fabs(dx * otherUnitAcross + dz * otherUnitAlong) - otherHalf, 0.0f);
  return std::sqrt(a * a + b * b);
}

float Footprint::Clearance(float pointAcross, float pointAlong) const {
  return MakeGauge().Clearance(pointAcross, pointAlong);
}

// Exact for an unturned rectangle, an upper bound for a turned one: half axes (1, 1) and (-1, 1)
// give about 2.83 though the corners lie 2 away. AvoidPassage sizes its scan with it, so the error
// only lengthens the scan.
float Footprint::Reach() const {
  return std::hypot(std::fabs(axisAcross) + std::fabs(otherAcross), std::fabs(axisAlong) + std::fabs(otherAlong));
}

namespace {

using Entities::RotatingObstacle;
using Entities::ShiftingObstacle;

// Seconds until a motion still waiting on its start delay begins (0 once it runs).
float Wait(const engine::Sequence& motion, const engine::Sequence& delay, float delayOnStart) {
  if (motion.IsValid()) return 0.0f;
  return std::max(delayOnStart - delay.position(), 0.0f);
}

// Before the motion exists, a start delay that is playing counts as running, so the coming
// movement is foreseen too.
bool Runs(const engine::Sequence& motion, const engine::Sequence& delay) {
  return motion.IsValid() ? motion.IsPlaying() : delay.IsValid() && delay.IsPlaying();
}

}  // namespace

void ObstacleMotion::Watch(const engine::Vector3& trackPoint, const engine::Vector3& side,
                           const engine::Vector3& forward) {
  // Every early return below leaves this in place, and At then hands the footprint back unchanged.
  kind_ = Kind::Still;
  if (mover == nullptr || !mover->gameObject().activeInHierarchy()) return;
  const engine::Transform& at = mover->transform();
  const engine::Transform* parent = at.parent();
  if (const auto* spin = dynamic_cast<const RotatingObstacle*>(mover)) {
    if (!Runs(spin->moveSequence, spin->delayTween) || spin->time <= 0.0f) return;
    // A small step of the spin, turned into the road's plane: how far it turns `forward`.
    const float step = spin->time * 0.125f;  // an eighth of a half turn
    // Always 22.5 degrees either way, far from the half turn where atan2 would change sign.
    const float degrees = (spin->clockwise ? 180.0f : -180.0f) * step / spin->time;
    const engine::Quaternion parentRotation = parent != nullptr ? parent->rotation() : engine::Quaternion::Identity();
    const engine::Quaternion later =
        parentRotation * engine::Quaternion::Euler(at.localEulerAngles() + spin->axis * degrees);
    const engine::Quaternion turn = later * engine::Quaternion::Inverse(at.rotation());
    const engine::Vector3 turned = turn * forward;
    // The minus matches the rotation in At, which counts from across towards along: forward
    // swinging to the right is a negative angle.
    const float angle = std::atan2(-engine::Vector3::Dot(turned, side), engine::Vector3::Dot(turned, forward));
    const engine::Vector3 pivot = at.position() - trackPoint;
    kind_ = Kind::Spin;
    pivotAcross_ = engine::Vector3::Dot(pivot, side);
    pivotAlong_ = engine::Vector3::Dot(pivot, forward);
    rate_ = angle / step;
    wait_ = Wait(spin->moveSequence, spin->delayTween, spin->delayOnStart);
  } else if (const auto* shift = dynamic_cast<const ShiftingObstacle*>(mover)) {
    if (!Runs(shift->moveSequence, shift->delayTween) || shift->time <= 0.0f) return;
    const engine::Vector3 local = shift->axis * shift->moveRange;
    // A leg is a displacement, so it takes the parent's transform as a vector, without its
    // position.
    const engine::Vector3 leg = parent != nullptr ? parent->TransformVector(local) : local;
    kind_ = Kind::Shift;
    legAcross_ = engine::Vector3::Dot(leg, side);
    legAlong_ = engine::Vector3::Dot(leg, forward);
    legTime_ = shift->time;
    pause1_ = std::max(shift->pause1, 0.0f);
    pause2_ = std::max(shift->pause2, 0.0f);
    playhead_ = shift->moveSequence.IsValid() ? shift->moveSequence.position() : 0.0f;
    wait_ = Wait(shift->moveSequence, shift->delayTween, shift->delayOnStart);
  }
}

// With legs of 2 s and pauses of 1 s the loop lasts 6 s; a playhead of 4 is 1 s into the way back,
// so the result is 0.5.
float ObstacleMotion::Out(float playhead) const {
  const float loop = 2.0f * legTime_ + pause1_ + pause2_;
  float t = std::fmod(playhead, loop);
  if (t < legTime_) return engine::EvaluateEase(engine::Ease::InOutSine, t / legTime_);
  t -= legTime_;
  if (t < pause1_) return 1.0f;
  t -= pause1_;
  if (t < legTime_) return 1.0f - engine::EvaluateEase(engine::Ease::InOutSine, t / legTime_);
  return 0.0f;
}

Footprint ObstacleMotion::At(const Footprint& now, float seconds) const {
  const float running = seconds - wait_;
  if (kind_ == Kind::Still || running <= 0.0f) return now;
  Footprint later = now;
  if (kind_ == Kind::Spin) {
    const float c = std::cos(rate_ * running), s = std::sin(rate_ * running);
    auto turn = [c, s](float& x, float& z) {
      const float tx = x * c - z * s;
      z = x * s + z * c;
      x = tx;
    };
    // The centre swings about the pivot, while the half axes are directions and turn without it.
    float x = now.across - pivotAcross_, z = now.along - pivotAlong_;
    turn(x, z);
    later.across = pivotAcross_ + x;
    later.along = pivotAlong_ + z;
    turn(later.axisAcross, later.axisAlong);
    turn(later.otherAcross, later.otherAlong);
  } else {
    // While the start delay runs it sits at home, the start of its loop.
    const float from = wait_ > 0.0f ? 0.0f : playhead_;
    // The footprint already includes the present shift, so only the difference is added: from the
    // far end back to home it is -1, one whole leg back.
    const float moved = Out(from + running) - Out(from);
    later.across += legAcross_ * moved;
    later.along += legAlong_ * moved;
  }
  return later;
}

}  // namespace Orvane::Application::Bot
