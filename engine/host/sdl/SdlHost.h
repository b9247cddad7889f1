#pragma once
// engine::SdlHost — the windowed host: an SDL2 window with an OpenGL 3.3 core context, the GL
// render device and the scene renderer, and the platform's input and notifications.
//
// The window is resizable and high-DPI aware: the world's screen is the drawable size in
// pixels. Frames are paced by vsync and capped at the display's refresh rate. Mouse and touch
// reach engine::Input as one pointer (pixels, origin bottom-left; the first finger only).
// Esc (or a phone's Back) reaches the world's input as Back; F12 writes a screenshot PNG into the
// data directory's screenshots folder (engine::Screenshots; one that cannot be written is logged
// and play goes on). Focus
// changes become World::NotifyFocus, minimising and restoring World::NotifyPause.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/host/Host.h"

namespace engine {

class RenderDevice;
class SceneRenderer;

/// Screen edges kept clear of notches and rounded corners, in pixels.
struct SafeAreaInsets {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;
  /// The safe rectangle of a width x height screen (origin bottom-left), never negative.
  Rect Apply(int width, int height) const;
};

class SdlHost final : public Host {
 public:
  struct Options {
    std::string title = "Orvane Runner";
    int width = 540;    ///< window size in screen points; portrait like a phone
    int height = 960;
    bool fullscreen = false;  ///< desktop-sized fullscreen
    bool vsync = true;
    std::int64_t frames = 0;  ///< frame budget; 0 runs until quit
    SafeAreaInsets safeArea;
    std::filesystem::path screenshotAtEnd;  ///< written after the last frame when set
    std::filesystem::path icon;  ///< a PNG for the window's icon; empty: none (one that cannot be read is logged)
  };

  /// Opens the window and its context; std::runtime_error with SDL's reason when it cannot.
  explicit SdlHost(Options options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::int64_t Run(World& world) override;

  RenderDevice& device();
  SceneRenderer& renderer();
  /// Writes what the screen shows now into `file` (a PNG); std::runtime_error when it cannot.
  void SaveScreenshot(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
