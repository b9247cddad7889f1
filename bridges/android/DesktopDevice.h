#pragma once
// The desktop stand-ins for the phone's device features, installed into the framework's facades
// at load (SubsystemRegistration): the gyroscope (SDL's sensors), store, rating and social pages
// (DesktopLinks), sharing (DesktopShare), prompts and alerts (DesktopDialogs), vibration
// (DesktopVibration) and the build number of the build record.

#include <string>

namespace engine {
class LoadPhases;
}

namespace Orvane::Bridges {

struct DesktopDeviceOptions {
  /// A run without a window: links are logged instead of opened, dialogs are answered from the
  /// script (or with ""), vibrations show no pulse.
  bool headless = false;
  /// The answers script for prompts (empty: none). With one, prompts never wait for a person.
  std::string answers;
};

/// Installs the gyroscope of SDL's sensor API (where the machine has one) into Orvane::Gyroscope.
void InstallDesktopGyroscope();
/// Installs every desktop stand-in of the phone's services (once per process).
void InstallDesktopServices(const DesktopDeviceOptions& options);

/// Adds the bridges' load entry points (the gyroscope only).
void AddBridgeLoadEntryPoints(engine::LoadPhases& phases);
/// Adds the bridges' load entry points: the gyroscope and every service.
void AddBridgeLoadEntryPoints(engine::LoadPhases& phases, const DesktopDeviceOptions& options);

}  // namespace Orvane::Bridges
