/*
 * Finds one gyroscope through SDL and turns its readings into engine-space rotation rates. Both
 * public functions go through Device(), so whichever is called first triggers the search.
 */
#include "engine/host/sdl/SdlSensors.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine::SdlSensors {
namespace {

struct Gyroscope {
  bool tried = false;
  SDL_Sensor* sensor = nullptr;
};

Gyroscope& Device() {
  static Gyroscope gyroscope;
  if (gyroscope.tried) return gyroscope;
  // Set before the search, so a failure is remembered too: the warning is logged once and later
  // calls return straight away.
  gyroscope.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("No motion sensors: ") + SDL_GetError());
    return gyroscope;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
    gyroscope.sensor = SDL_SensorOpen(i);
    if (gyroscope.sensor != nullptr) break;
  }
  return gyroscope;
}

}  // namespace

bool GyroscopeAvailable() { return Device().sensor != nullptr; }

Vector3 GyroscopeRate() {
  Gyroscope& device = Device();
  if (device.sensor == nullptr) return Vector3::Zero();
  SDL_SensorUpdate();
  float values[3] = {0.0f, 0.0f, 0.0f};
  if (SDL_SensorGetData(device.sensor, values, 3) != 0) return Vector3::Zero();
  // An SDL reading of (1, 2, 3) comes out as (-1, -2, 3).
  return {-values[0], -values[1], values[2]};
}

}  // namespace engine::SdlSensors
