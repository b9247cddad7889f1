/*
 * Wraps SDL's desktop calls, turning their error codes into bools. Link and clipboard failures are
 * logged here. Rumble goes through one haptic device, looked up on first use and kept in a
 * function-local static.
 */
#include "engine/host/sdl/SdlDesktop.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::SdlDesktop {
namespace {

struct Haptic {
  bool tried = false;
  SDL_Haptic* device = nullptr;
};

Haptic& Device() {
  static Haptic haptic;
  if (haptic.tried) return haptic;
  // Set before the search so that a failure is remembered too: later calls return at once, and a
  // device plugged in afterwards is not noticed.
  haptic.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("No haptic devices: ") + SDL_GetError());
    return haptic;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device == nullptr) continue;
    // The first device that both supports rumble and initialises it is kept; others opened on the
    // way are closed.
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      haptic.device = device;
      break;
    }
    SDL_HapticClose(device);
  }
  return haptic;
}

}  // namespace

bool OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("The desktop could not open a link: " + std::string(SDL_GetError()));
    return false;
  }
  return true;
}

bool SetClipboardText(const std::string& text) {
  // SDL's clipboard belongs to its video subsystem, so that is checked first.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning("No clipboard to copy to" + (SDL_WasInit(SDL_INIT_VIDEO) == 0 ? std::string(" (no window)")
                                                                                : ": " + std::string(SDL_GetError())));
    return false;
  }
  return true;
}

bool RumbleAvailable() { return Device().device != nullptr; }

bool Rumble(float strength, int milliseconds) {
  Haptic& haptic = Device();
  if (haptic.device == nullptr) return false;
  return SDL_HapticRumblePlay(haptic.device, strength, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine::SdlDesktop
