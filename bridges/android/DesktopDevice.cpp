/*
 * Puts the desktop implementations behind the framework's service facades, either directly or as
 * entry points registered with the load phases. The gyroscope is two function pointers and can be
 * installed alone; the other services are installed together, once per process. A headless run
 * first swaps the link, clipboard and vibration hooks for ones that log or do nothing, and the
 * Install calls then connect the facades to code that consults those hooks at each request.
 */
#include "bridges/android/DesktopDevice.h"

#include "bridges/android/DesktopDialogs.h"
#include "bridges/android/DesktopLinks.h"
#include "bridges/android/DesktopShare.h"
#include "bridges/android/DesktopVibration.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Log.h"
#include "engine/host/sdl/SdlSensors.h"
#include "framework/resources/Build.h"
#include "framework/services/Gyroscope.h"
#include "framework/services/Internal.h"

namespace Orvane::Bridges {
namespace {
bool servicesInstalled = false;
}  // namespace

void InstallDesktopGyroscope() {
  Gyroscope::isAvailable = &engine::SdlSensors::GyroscopeAvailable;
  Gyroscope::rotationRate = &engine::SdlSensors::GyroscopeRate;
}

void InstallDesktopServices(const DesktopDeviceOptions& options) {
  // The handlers below are added with +=, so the flag keeps a second call from adding them again.
  if (servicesInstalled) return;
  servicesInstalled = true;
  if (options.headless) {
    // DesktopShare reveals pictures through the same opener, so this also covers them; returning
    // true makes such a share count as succeeded.
    DesktopLinks::opener = [](const std::string& url) {
      // The address may carry identifiers; only its kind is logged.
      engine::Log::Info("Links: a " + url.substr(0, url.find(':')) + " address would open (no window)");
      return true;
    };
    DesktopShare::clipboard = [](const std::string&) {
      engine::Log::Info("Share: the text would go to the clipboard (no window)");
      return true;
    };
    DesktopVibration::device = [](Vibration::Style) {};
  }
  if (!options.answers.empty()) DesktopDialogs::LoadScript(options.answers);
  DesktopLinks::Install();
  DesktopShare::Install();
  DesktopDialogs::Install(options.headless || !options.answers.empty());
  DesktopVibration::Install();
  Internal::getBuild += [] {
    Build::EnsureInitialized();
    const std::optional<Build::Info>& info = Build::info();
    return info ? std::to_string(info->number) : std::string();
  };
}

void AddBridgeLoadEntryPoints(engine::LoadPhases& phases) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Bridges.DesktopGyroscope", [] { InstallDesktopGyroscope(); });
}

void AddBridgeLoadEntryPoints(engine::LoadPhases& phases, const DesktopDeviceOptions& options) {
  AddBridgeLoadEntryPoints(phases);
  // The options are captured by value, so the entry point does not depend on the caller's object
  // still existing when it runs.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Bridges.DesktopServices",
             [options] { InstallDesktopServices(options); });
}

}  // namespace Orvane::Bridges
