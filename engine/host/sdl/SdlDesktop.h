#pragma once
// engine::SdlDesktop — what the desktop itself offers through SDL: its URL handler, the
// clipboard and rumble on a haptic device.

#include <string>

namespace engine::SdlDesktop {

/// Asks the desktop's URL handler to open `url` (a web address, or a file:// one to reveal a
/// file); false with the reason logged when it refuses.
bool OpenUrl(const std::string& url);
/// Puts `text` on the clipboard; false with the reason logged when there is none.
bool SetClipboardText(const std::string& text);
/// Whether a haptic device with rumble was found and opened (first use opens it).
bool RumbleAvailable();
/// Rumbles at `strength` in [0, 1] for `milliseconds`; false without a device.
bool Rumble(float strength, int milliseconds);

}  // namespace engine::SdlDesktop
