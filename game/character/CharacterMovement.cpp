// Character: the track queries, the movement step and the heading.

#include <algorithm>
#include <cmath>

#include "engine/bezier/PathComponent.h"
#include "engine/bezier/VertexPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/settings/CharacterSettings.h"
#include "game/world/GenerationManager.h"
#include "game/world/PathBuilder.h"

namespace Orvane::Application::Entities {
namespace {

// Drops the slope of the track, so headings stay horizontal and have unit length.
engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0.0f;
  return v.Normalized();
}

}  // namespace

// --- Track ------------------------------------------------------------------------------------

void Character::FindPath() {
  Entities::PathBuilder* builder = Managers::GenerationManager::GetCurrentPath();
  trackPath = builder != nullptr ? builder->GetPath() : nullptr;
  // Puts the character on the start of the track; without a track it stays where it is.
  if (trackPath != nullptr) transform().SetPosition(trackPath->vertexPath().GetPointAtDistance(0.0f));
}

void Character::UpdateCurrentDistance() {
  const engine::Vector3 position = transform().position();
  // Without a track the course is taken to run along world z, so z itself is the distance. The
  // cursor is shared with the closest-point query below.
  currentDistanceOnPath =
      trackPath != nullptr ? trackPath->vertexPath().GetClosestDistanceAlongPath(position, pathCursor) : position.z;
}

void Character::UpdateCurrentClosestPoint() {
  const engine::Vector3 position = transform().position();
  currectClosestPoint3D = trackPath != nullptr ? trackPath->vertexPath().GetClosestPointOnPath(position, pathCursor)
                                               : engine::Vector3(0.0f, position.y, position.z);
}

void Character::UpdatePath() {
  UpdateCurrentDistance();
  UpdateCurrentClosestPoint();
}

// The order matters: the cursor belongs to the old track and is cleared first, FindPath may then
// move the character, and UpdatePath measures from the new position.
void Character::ResetPath() {
  pathCursor.Reset();
  FindPath();
  UpdatePath();
}

engine::Vector3 Character::GetPathDirection(float distanceOnPath) {
  if (trackPath == nullptr) return engine::Vector3::Forward();
  return trackPath->vertexPath().GetDirectionAtDistance(distanceOnPath);
}

// A distance beyond the end falls back to the current one, not to the track's length. On a track
// of 100, at 95, asking for 105 gives 95.
float Character::ClampDistanceAlongPath(float distance) {
  if (trackPath != nullptr && trackPath->vertexPath().length() < distance) return currentDistanceOnPath;
  return distance;
}

engine::Vector3 Character::GetNextDirection(float distance) {
  return Flat(GetPathDirection(ClampDistanceAlongPath(currentDistanceOnPath + distance)));
}

void Character::ResetDirection() { currentDirection = engine::Vector3::Forward(); }

void Character::UpdateDirection() { currentDirection = Flat(GetPathDirection(currentDistanceOnPath)); }

// Gives degrees about the vertical axis, signed by x: a heading along +x gives 90 and along -x
// gives -90.
float Character::GetRotationYRelativeForward() {
  const engine::Vector3 direction = currentDirection.Normalized();
  return engine::Vector3::Angle(engine::Vector3::Forward(), direction) * engine::Mathf::Sign(direction.x);
}

engine::Vector3 Character::GetPathClosestPoint() {
  const engine::Vector3 position = transform().position();
  // For the first 2 units, as without a track, the centre line is taken as x 0.
  if (trackPath != nullptr && currentDistanceOnPath > 2.0f) {
    const engine::Vector3 p(currectClosestPoint3D.x, position.y, currectClosestPoint3D.z);
    const engine::Vector3 v = position - p;
    const float angle = v.SqrMagnitude() > 0.0f ? engine::Vector3::Angle(currentDirection, v) : 0.0f;
    // Slides the point along the heading by the part of v that lies on it, so only the sideways
    // part remains as offset. With v (3, 0, 4) and a forward heading, the point moves 4 along z
    // and the offset left is 3.
    return p + currentDirection * (std::cos(angle * engine::Mathf::Deg2Rad) * v.Magnitude());
  }
  return {0.0f, position.y, position.z};
}

float Character::GetOffsetFromPath() {
  engine::Vector3 d = GetPathClosestPoint() - transform().position();
  d.y = 0.0f;
  const float a = engine::Vector3::Angle(transform().right(), d);
  // The vector d points from the character to the line, so an angle over 90 means the line is on
  // the left and the offset is positive. Facing forward at x 2 with the line at x 0 gives +2.
  return d.Magnitude() * (a > 90.0f ? 1.0f : -1.0f);
}

// Returns the point on the line at the character's height. The output vector points from there to
// the character, with its length capped at horizontalMoveLimit.
engine::Vector3 Character::CalculatePathFocalPoints(engine::Vector3& horizontalOffset, float horizontalMoveLimit) {
  const engine::Vector3 closest = GetPathClosestPoint();
  const engine::Vector3 position = transform().position();
  const engine::Vector3 focus(closest.x, position.y, closest.z);
  const float limit = std::min(std::fabs(GetOffsetFromPath()), horizontalMoveLimit);
  horizontalOffset = (position - focus).Normalized() * limit;
  return focus;
}

// --- Speed and steering -----------------------------------------------------------------------

float Character::GetMaxSpeed() { return RequireSettings().baseMaxSpeed; }

float Character::GetCurrentSpeedFactor() { return currentSpeedFactor; }

float Character::GetCurrentSpeed() { return currentSpeedFactor * GetMaxSpeed(); }

// Infinity leaves the sideways clamp in UpdateVelocity without effect.
float Character::GetMaxVelocityX() { return std::numeric_limits<float>::infinity(); }

float Character::GetDeltaX() { return (targetOffset - GetOffsetFromPath()) / xChangeDumping; }

void Character::SetTargetOffset(float value) { targetOffset = std::clamp(value, -maxTargetOffset, maxTargetOffset); }

float Character::GetCurrentFlyFactor() {
  const float v = rigidbody != nullptr ? rigidbody->velocity().y : 0.0f;
  // Rounds the vertical speed to steps of 0.01 and maps it to a tenth: a speed of 5 gives 0.5, and
  // the factor saturates at speeds of 10 and -10.
  return std::clamp(std::nearbyint(v / 0.01f) * 0.001f, -1.0f, 1.0f);
}

void Character::ClampAccelerationY(engine::Vector3& newRawVelocity) {
  newRawVelocity.y = previousVelocityRaw.y +
                     std::clamp(newRawVelocity.y - previousVelocityRaw.y, -maxAccelerationY, maxAccelerationY);
}

void Character::UpdateVelocity() {
  const float maxX = GetMaxVelocityX();
  velocityRaw.x = std::clamp(GetDeltaX(), -maxX, maxX);
  // Without control the target closes 5% of its gap to the real offset on each call, so the pull
  // to the side fades out.
  if (!isControlled) targetOffset = engine::Mathf::Lerp(targetOffset, GetOffsetFromPath(), 0.05f);
  inertia = engine::Vector3::Lerp(inertia, engine::Vector3::Zero(), 0.1f);
}

void Character::UpdatePosition() {
  if (rigidbody == nullptr) return;
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world());
  const float step = physics != nullptr ? physics->fixedTimeStep() : 1.0f / 60.0f;
  // The step factor is 1 at 60 physics steps a second and 1.2 at 50.
  const engine::Vector3 v = (velocityRaw * GetCurrentSpeed() + inertia) * (step * 60.0f);
  // The vertical part comes from the body, so gravity and jumps carry on.
  engine::Vector3 raw(v.x, rigidbody->velocity().y, v.z);
  ClampAccelerationY(raw);
  // The raw velocity is relative to the heading and is turned into world space only here. It is
  // stored unturned below, because the vertical clamp and the lean work on it in that form.
  rigidbody->SetVelocity(engine::Quaternion::Euler(0.0f, GetRotationYRelativeForward(), 0.0f) * raw);
  previousVelocity = rigidbody->velocity();
  previousVelocityRaw = raw;
}

void Character::UpdateRotation() {
  CharacterState* state = stateMachine->GetCurrentState();
  if (state == nullptr || !state->IsAutoRotateAvailable()) return;
  // Leans 2.5 degrees per unit of sideways speed: 4 gives 10 degrees, and the limit of 45 is
  // reached at 18.
  const float lean = std::clamp(previousVelocityRaw.x * 2.5f, -45.0f, 45.0f);
  const engine::Vector3 euler = transform().eulerAngles();
  transform().SetRotation(engine::Quaternion::Euler(euler.x, GetRotationYRelativeForward() + lean, euler.z));
}

// Position uses the velocity set just before it, and rotation leans by the raw velocity that
// position has just stored.
void Character::UpdateMovement() {
  UpdateVelocity();
  UpdatePosition();
  UpdateRotation();
}

void Character::ResetMovement() {
  velocityRaw = inertia = previousVelocity = previousVelocityRaw = engine::Vector3::Zero();
  currentSpeedFactor = 0.0f;
  targetOffset = transform().position().x;
  const engine::Vector3 euler = transform().eulerAngles();
  transform().SetRotation(engine::Quaternion::Euler(euler.x, 0.0f, euler.z));
}

}  // namespace Orvane::Application::Entities
