/*
 * Holds the frame-rate target and the multi-touch switch for the whole process; setters store
 * values unchecked, so readers handle zero or negative rates.
 */
#include "engine/core/HostSettings.h"

namespace engine::HostSettings {
namespace {
int targetFrameRate = 60;
bool multiTouch = true;
}  // namespace

int TargetFrameRate() { return targetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
bool MultiTouchEnabled() { return multiTouch; }
void SetMultiTouchEnabled(bool enabled) { multiTouch = enabled; }

}  // namespace engine::HostSettings
