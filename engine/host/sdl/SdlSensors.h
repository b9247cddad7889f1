#pragma once
// engine::SdlSensors — the device's motion sensors through SDL's sensor API.
//
// The first gyroscope SDL reports is opened on first use; without one (most desktops) it is not
// available and the rate is zero. Rates are converted from SDL's right-handed device axes (x right,
// y up, z towards the user) to the engine's left-handed ones (z away from the user): turning about
// x or y changes sign, turning about z does not.

#include "engine/core/Vector3.h"

namespace engine::SdlSensors {

/// Whether a gyroscope was found and opened.
bool GyroscopeAvailable();
/// The gyroscope's rotation rate in radians per second around x, y, z; zero without one.
Vector3 GyroscopeRate();

}  // namespace engine::SdlSensors
