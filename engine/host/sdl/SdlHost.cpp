#include "engine/host/sdl/SdlHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/host/Screenshots.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderDevice.h"

namespace engine {
namespace {

[[noreturn]] void SdlFail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// The window's icon from a PNG; the window works without one, so a bad file is only logged.
void SetIcon(SDL_Window* window, const std::filesystem::path& file) {
  try {
    const Texture2D image = Texture2D::LoadFromFile(file);
    const int w = image.width(), h = image.height();
    // SDL wants rows from the top; the texture keeps them from the bottom.
    std::vector<std::uint8_t> rows(image.pixels().size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
      std::copy_n(image.pixels().data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                  rows.data() + static_cast<std::size_t>(y) * stride);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), w, h, 32, static_cast<int>(stride),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  } catch (const std::exception& e) {
    Log::Warning("No window icon from " + file.string() + ": " + e.what());
  }
}

}  // namespace

Rect SafeAreaInsets::Apply(int width, int height) const {
  const int l = std::clamp(left, 0, width), r = std::clamp(right, 0, width - l);
  const int b = std::clamp(bottom, 0, height), t = std::clamp(top, 0, height - b);
  return {static_cast<float>(l), static_cast<float>(b), static_cast<float>(width - l - r),
          static_cast<float>(height - b - t)};
}

struct SdlHost::Impl {
  Options options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  int drawableWidth = 0;
  int drawableHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool minimised = false;
  bool screenshotRequested = false;

  void UpdateScreen(World& world) {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    float dpi = 96.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    float ddpi = 0.0f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) dpi = ddpi;
    // On high-DPI screens the drawable has more pixels than the window has points.
    if (windowWidth > 0) dpi *= static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    Input& input = world.input();
    if (input.screenWidth() != drawableWidth || input.screenHeight() != drawableHeight) {
      input.SetScreen(drawableWidth, drawableHeight, dpi);
      input.SetSafeArea(options.safeArea.Apply(drawableWidth, drawableHeight));
    }
  }

  // Window points (origin top-left) to drawable pixels (origin bottom-left).
  Vector2 ToPixels(float x, float y) const {
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
  }

  // Returns false when the platform asks to quit.
  bool PumpEvents(World& world) {
    SDL_Event e;
    bool moved = false;
    Vector2 lastMove;
    auto flushMove = [&] {
      if (moved) world.input().Push({PointerEvent::Kind::Move, lastMove});
      moved = false;
    };
    while (SDL_PollEvent(&e) != 0) {
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
          if (e.key.repeat != 0) break;
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) world.input().PushBack();
          if (e.key.keysym.sym == SDLK_F12) screenshotRequested = true;
          if (e.key.keysym.sym == SDLK_BACKSPACE) world.input().PushText("\b");
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) world.input().PushText("\n");
          break;
        case SDL_TEXTINPUT:
          world.input().PushText(e.text.text);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          flushMove();
          world.input().Push({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                              ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          // Many motions in one frame count as one move to where the pointer ended.
          moved = true;
          lastMove = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          const Vector2 at{e.tfinger.x * static_cast<float>(drawableWidth),
                           (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight)};
          if (e.type == SDL_FINGERDOWN) {
            if (fingerDown) break;  // one pointer: later fingers are ignored
            fingerDown = true;
            finger = e.tfinger.fingerId;
            flushMove();
            world.input().Push({PointerEvent::Kind::Down, at});
          } else if (fingerDown && e.tfinger.fingerId == finger) {
            if (e.type == SDL_FINGERUP) {
              flushMove();
              fingerDown = false;
              world.input().Push({PointerEvent::Kind::Up, at});
            } else {
              moved = true;
              lastMove = at;
            }
          }
          break;
        }
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: world.NotifyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: world.NotifyFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED:
              if (!minimised) world.NotifyPause(true);
              minimised = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
              if (minimised) world.NotifyPause(false);
              minimised = false;
              break;
            default: break;
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          if (!minimised) world.NotifyPause(true);
          minimised = true;
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          if (minimised) world.NotifyPause(false);
          minimised = false;
          break;
        default: break;
      }
    }
    flushMove();
    return true;
  }
};

SdlHost::SdlHost(Options options) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.options = std::move(options);
  // Touch and mouse stay apart: each reaches the pointer once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) SdlFail("Cannot start SDL's video");
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees would
  // run until killed. They are used only when asked for by name (tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("No display to open a window on (SDL found only its " + driver +
                             " video driver; is DISPLAY or WAYLAND_DISPLAY set?)");
  }
  // One extra hold on the GL library for the whole process: SDL unloads it with its last
  // window otherwise, and the driver's memory would go with it unreleased.
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glLoaded) SdlFail("Cannot load the OpenGL library");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = std::max(1, d.options.width), height = std::max(1, d.options.height);
  SDL_Rect bounds{};
  if (d.options.fullscreen && SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
    // The window is made the display's size, borderless at its corner: without a window manager
    // (a bare X server, a kiosk) nobody resizes it for the fullscreen request, and the drawable,
    // the layout and the screenshots would disagree with what is on the screen.
    flags = (flags & ~static_cast<Uint32>(SDL_WINDOW_RESIZABLE)) | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
  } else if (d.options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  d.window = SDL_CreateWindow(d.options.title.c_str(), x, y, width, height, flags);
  if (d.window == nullptr) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("Cannot open the window: " + why);
  }
  if (!d.options.icon.empty()) SetIcon(d.window, d.options.icon);
  d.context = SDL_GL_CreateContext(d.window);
  if (d.context == nullptr) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(d.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("Cannot make an OpenGL 3.3 core context: " + why);
  }
  // Adaptive vsync where offered, else plain vsync; the frame cap covers drivers without.
  if (d.options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!d.options.vsync) SDL_GL_SetSwapInterval(0);
  try {
    d.device = std::make_unique<GlRenderDevice>(GlRenderDevice::Options{.useDefaultFramebuffer = true});
  } catch (...) {
    SDL_GL_DeleteContext(d.context);
    SDL_DestroyWindow(d.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  d.renderer = std::make_unique<SceneRenderer>(*d.device);
  int shownWidth = 0, shownHeight = 0;
  SDL_GetWindowSize(d.window, &shownWidth, &shownHeight);
  Log::Info("Window " + std::to_string(shownWidth) + "x" + std::to_string(shownHeight) +
            (d.options.fullscreen ? " (fullscreen)" : "") + " on " + SDL_GetCurrentVideoDriver() + ", " +
            d.device->description());
}

SdlHost::~SdlHost() {
  Impl& d = *impl_;
  d.renderer.reset();
  d.device.reset();  // frees its GL objects while the context lives
  SDL_GL_DeleteContext(d.context);
  SDL_DestroyWindow(d.window);
  // SDL's video (and the GL library) stay up for the rest of the process: shutting them down
  // unloads the GL driver under memory it still holds.
}

RenderDevice& SdlHost::device() { return *impl_->device; }
SceneRenderer& SdlHost::renderer() { return *impl_->renderer; }

void SdlHost::SaveScreenshot(const std::filesystem::path& file) { impl_->device->ReadPixels(nullptr).WritePng(file); }

std::int64_t SdlHost::Run(World& world) {
  Impl& d = *impl_;
  d.UpdateScreen(world);
  d.renderer->AttachTo(world);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(d.window);
  const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : 60;
  const double frameBudget = 1.0 / refresh;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  std::int64_t ran = 0;
  try {
    while (d.options.frames == 0 || ran < d.options.frames) {
      if (!d.PumpEvents(world)) break;
      d.UpdateScreen(world);
      const Uint64 now = SDL_GetPerformanceCounter();
      // A long stall (a breakpoint, a dragged window) counts as one slow frame, not many.
      const float seconds = static_cast<float>(std::clamp(static_cast<double>(now - last) / ticks, 1e-4, 0.1));
      last = now;
      if (beforeFrame) beforeFrame(world);
      world.RunFrame(seconds);  // renders at AfterLateUpdate
      ++ran;
      if (d.screenshotRequested) {
        d.screenshotRequested = false;
        // A screenshot that cannot be written is worth a line, not the game.
        try {
          const std::filesystem::path file = Screenshots::NextFile();
          SaveScreenshot(file);
          Log::Info("Screenshot written to " + file.string());
        } catch (const std::exception& e) {
          Log::Warning(std::string("No screenshot: ") + e.what());
        }
      }
      const bool lastFrame = world.quitRequested() || (d.options.frames != 0 && ran >= d.options.frames);
      if (lastFrame && !d.options.screenshotAtEnd.empty()) SaveScreenshot(d.options.screenshotAtEnd);
      SDL_GL_SwapWindow(d.window);
      if (afterFrame) afterFrame(world);
      if (world.quitRequested()) break;
      // Cap at the refresh rate when vsync did not wait.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
      if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
    }
  } catch (...) {
    d.renderer->Detach();
    throw;
  }
  d.renderer->Detach();
  world.NotifyQuit();
  return ran;
}

}  // namespace engine
