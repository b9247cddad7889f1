/*
 * Sets a joint's axes and angular limits, passing each accepted change on through Reconfigure.
 * Limits are checked before anything is stored, so a rejected call leaves the joint as it was.
 */
#include "engine/physics/CharacterJoint.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::string Where(const CharacterJoint& joint) { return "CharacterJoint of \"" + joint.gameObject().name() + "\""; }

}  // namespace

void CharacterJoint::SetAxis(const Vector3& localAxis) {
  axis_ = localAxis;
  Reconfigure();
}

void CharacterJoint::SetSwingAxis(const Vector3& localAxis) {
  swingAxis_ = localAxis;
  Reconfigure();
}

void CharacterJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
  // Written as a negated comparison so that NaN, which compares false, is rejected too. -20..70
  // passes, 70..-20 throws, and equal limits are allowed.
  if (!(lowDegrees <= highDegrees) || lowDegrees < -180.0f || highDegrees > 180.0f) {
    throw std::invalid_argument(Where(*this) + ": twist limits " + std::to_string(lowDegrees) + ".." +
                                std::to_string(highDegrees) + " must be ordered and within -180..180 degrees");
  }
  lowTwist_ = lowDegrees;
  highTwist_ = highDegrees;
  Reconfigure();
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
  // Both ends are included, and NaN fails because neither comparison holds for it.
  auto valid = [](float d) { return d >= 0.0f && d <= 180.0f; };
  if (!valid(swing1Degrees) || !valid(swing2Degrees)) {
    throw std::invalid_argument(Where(*this) + ": swing limits " + std::to_string(swing1Degrees) + ", " +
                                std::to_string(swing2Degrees) + " must be within 0..180 degrees");
  }
  swing1_ = swing1Degrees;
  swing2_ = swing2Degrees;
  Reconfigure();
}

}  // namespace engine
