#pragma once
// engine::GlRenderDevice — the render device on OpenGL 3.3 core (shaders kept to what GLES 3.0
// also compiles: only the version header differs).
//
// Needs a current GL context for its whole life (the SDL host's window context, or an
// OffscreenGlContext). Drawing to the screen means the context's default framebuffer when
// `useDefaultFramebuffer` is set (a window), else an off-screen colour and depth target of the
// frame's screen size (headless screenshots, tests).
//
// Per frame it uploads changed meshes and textures, compiles shader variants on first use,
// streams the frame's instance data, bones and dynamic vertices in one buffer each, and issues
// one glDrawElementsInstanced per draw command.

#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlRenderDevice final : public RenderDevice {
 public:
  struct Options {
    bool useDefaultFramebuffer = false;
  };

  /// std::runtime_error when no GL 3.3 context is current.
  explicit GlRenderDevice(Options options);
  ~GlRenderDevice() override;
  GlRenderDevice(const GlRenderDevice&) = delete;
  GlRenderDevice& operator=(const GlRenderDevice&) = delete;

  void Submit(const RenderFrame& frame) override;
  Bitmap ReadPixels(const RenderTexture* target) override;
  const RenderStats& stats() const override;

  /// "<GL_VERSION> / <GL_RENDERER>" of the context.
  std::string description() const;

 protected:
  void ReleaseResource(std::uint32_t handle) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
