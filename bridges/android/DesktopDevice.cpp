#include "bridges/android/DesktopDevice.h"

#include "engine/core/LoadPhases.h"
#include "engine/host/sdl/SdlSensors.h"
#include "framework/services/Gyroscope.h"

namespace Orvane::Bridges {

void InstallDesktopGyroscope() {
  Gyroscope::isAvailable = &engine::SdlSensors::GyroscopeAvailable;
  Gyroscope::rotationRate = &engine::SdlSensors::GyroscopeRate;
}

void AddBridgeLoadEntryPoints(engine::LoadPhases& phases) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Bridges.DesktopGyroscope", [] { InstallDesktopGyroscope(); });
}

}  // namespace Orvane::Bridges
