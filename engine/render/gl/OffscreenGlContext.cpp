/*
 * Creates an OpenGL 3.3 core context without a window and makes it current on the calling thread.
 * Create picks a display, initialises it, makes the context and adds a small pbuffer only if the
 * context cannot be current without a surface. On failure it returns null and explains why through
 * an optional string. The object keeps the display, context and surface, which MakeCurrent binds
 * again and the destructor gives up.
 */
#include "engine/render/gl/OffscreenGlContext.h"

#include <epoxy/egl.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// eglGetError also resets the stored code, so a second call would no longer find it.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

// `whyNot` may be null, and is written only on failure.
std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(std::string* whyNot) {
  auto fail = [whyNot](std::string reason) -> std::unique_ptr<OffscreenGlContext> {
    if (whyNot != nullptr) *whyNot = std::move(reason);
    return nullptr;
  };
  // Off-screen contexts serve tests and one-shot screenshots: Mesa's on-disk shader cache stays
  // off for them (unless the environment says otherwise), so a run neither writes into the
  // user's cache nor leaves the cache's writer thread running at exit.
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  if (!epoxy_has_egl()) return fail("no EGL library is available");
  EGLDisplay display = EGL_NO_DISPLAY;
  bool surfaceless = false;
  // Asked without a display, since the platform has to be known before one is opened. The
  // surfaceless platform needs no X11 or Wayland session.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    surfaceless = display != EGL_NO_DISPLAY;
  }
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) return fail("no EGL display");
  EGLint major = 0, minor = 0;
  // Nothing is initialised yet if this fails, so the plain `fail` is enough; later failures go
  // through `failAndTerminate`.
  if (eglInitialize(display, &major, &minor) == EGL_FALSE) return fail(EglError("eglInitialize"));
  auto failAndTerminate = [&](std::string reason) {
    eglTerminate(display);
    return fail(std::move(reason));
  };
  if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) return failAndTerminate(EglError("eglBindAPI(OpenGL)"));

  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  // If no configuration matched, the context is requested without one. That can still work as long
  // as no surface is needed below.
  EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                        contextAttributes);
  if (context == EGL_NO_CONTEXT) return failAndTerminate(EglError("eglCreateContext(OpenGL 3.3 core)"));

  EGLSurface surface = EGL_NO_SURFACE;
  // Needs both the surfaceless display and the extension; otherwise a pbuffer is made, and that
  // requires a real configuration.
  if (!surfaceless || !epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
    if (configs == 0) {
      eglDestroyContext(display, context);
      return failAndTerminate("no EGL configuration with a pbuffer");
    }
    // The size hardly matters when the device draws into its own off-screen target, as it does
    // without `useDefaultFramebuffer`.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
      eglDestroyContext(display, context);
      return failAndTerminate(EglError("eglCreatePbufferSurface"));
    }
  }
  if (eglMakeCurrent(display, surface, surface, context) == EGL_FALSE) {
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    return failAndTerminate(EglError("eglMakeCurrent"));
  }
  std::unique_ptr<OffscreenGlContext> out(new OffscreenGlContext());
  out->display_ = display;
  out->context_ = context;
  out->surface_ = surface;
  return out;
}

// For use after another context was made current, or to move this one to another thread once it
// has been released there.
void OffscreenGlContext::MakeCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_),
                 static_cast<EGLSurface>(surface_), static_cast<EGLContext>(context_));
}

OffscreenGlContext::~OffscreenGlContext() {
  auto display = static_cast<EGLDisplay>(display_);
  // EGL only marks a context for destruction while it is current, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != nullptr) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display stays initialised: EGL displays are shared by the whole process, and
  // terminating one unloads the driver under memory it still holds.
}

}  // namespace engine
