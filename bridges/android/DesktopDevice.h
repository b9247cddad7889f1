#pragma once
// The desktop stand-ins for the phone's device features, installed into the framework's facades
// at load (SubsystemRegistration).

namespace engine {
class LoadPhases;
}

namespace Orvane::Bridges {

/// Installs the gyroscope of SDL's sensor API (where the machine has one) into Orvane::Gyroscope.
void InstallDesktopGyroscope();

/// Adds the bridges' load entry points.
void AddBridgeLoadEntryPoints(engine::LoadPhases& phases);

}  // namespace Orvane::Bridges
