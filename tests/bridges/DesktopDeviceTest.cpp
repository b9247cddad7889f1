#include <gtest/gtest.h>

#include "bridges/android/DesktopDevice.h"
#include "engine/core/LoadPhases.h"
#include "engine/host/sdl/SdlSensors.h"
#include "framework/services/Gyroscope.h"

// The desktop gyroscope answers through SDL's sensor API: a machine without one (CI, most
// desktops) reports it unavailable and a zero rate, and the facade says the same.
TEST(DesktopDevice, TheGyroscopeBridgeAnswersThroughSdl) {
  engine::LoadPhases phases;
  Orvane::Bridges::AddBridgeLoadEntryPoints(phases);
  phases.Run(engine::LoadPhase::SubsystemRegistration);
  ASSERT_EQ(Orvane::Gyroscope::isAvailable, &engine::SdlSensors::GyroscopeAvailable);
  ASSERT_EQ(Orvane::Gyroscope::rotationRate, &engine::SdlSensors::GyroscopeRate);
  EXPECT_EQ(Orvane::Gyroscope::IsAvailable(), engine::SdlSensors::GyroscopeAvailable());
  if (!engine::SdlSensors::GyroscopeAvailable()) {
    EXPECT_EQ(engine::SdlSensors::GyroscopeRate(), engine::Vector3::Zero());
  }
}
