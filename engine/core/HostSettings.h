#pragma once
// engine::HostSettings — what the application asks of the host that runs it: the frame rate to
// aim at and whether more than one finger counts. Hosts read them every frame.

namespace engine::HostSettings {

/// Frames per second the host paces itself to; 0 or less: as fast as the display allows.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// Whether touches after the first are reported (off: the first finger is the pointer).
bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

}  // namespace engine::HostSettings
