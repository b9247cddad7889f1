#pragma once
// engine::OffscreenGlContext — an OpenGL 3.3 core context with no window (EGL on Mesa's
// surfaceless platform, falling back to the default display with a tiny pbuffer), for tests
// and headless screenshots. It is current on the creating thread while it lives. Mesa's
// on-disk shader cache is off for the process once one is made (MESA_SHADER_CACHE_DISABLE,
// unless already set).

#include <memory>
#include <string>

namespace engine {

class OffscreenGlContext {
 public:
  /// A new current context, or nullptr with the reason in `whyNot` when none can be made.
  static std::unique_ptr<OffscreenGlContext> Create(std::string* whyNot = nullptr);
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  /// Makes the context current again (after another was).
  void MakeCurrent();

 private:
  OffscreenGlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace engine
