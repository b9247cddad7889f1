#pragma once
// engine::CharacterJoint — a ball joint with a cone of swing and a range of twist, for ragdolls.
//
// `axis` (the twist axis) and `swingAxis` are directions in this object's local space; the
// twist about `axis` stays within [lowTwistLimit, highTwistLimit], the swing about `swingAxis`
// within ±swing1Limit and about the third axis (axis × swingAxis) within ±swing2Limit. Degrees,
// measured from the rest pose.

#include "engine/physics/Joint.h"

namespace engine {

class FieldVisitor;

class CharacterJoint : public Joint {
 public:
  CharacterJoint() = default;

  const Vector3& axis() const { return axis_; }
  void SetAxis(const Vector3& localAxis);
  const Vector3& swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vector3& localAxis);

  float lowTwistLimit() const { return lowTwist_; }
  float highTwistLimit() const { return highTwist_; }
  /// Twist range in degrees, low ≤ high, each within −180..180 (std::invalid_argument otherwise).
  void SetTwistLimits(float lowDegrees, float highDegrees);
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  /// Swing limits in degrees, 0..180 (std::invalid_argument otherwise).
  void SetSwingLimits(float swing1Degrees, float swing2Degrees);

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, CharacterJoint& joint);
  static void AfterLoad(CharacterJoint& joint);

 private:
  Vector3 axis_ = Vector3::Right();
  Vector3 swingAxis_ = Vector3::Up();
  float lowTwist_ = -20.0f;
  float highTwist_ = 70.0f;
  float swing1_ = 40.0f;
  float swing2_ = 40.0f;
};

}  // namespace engine
