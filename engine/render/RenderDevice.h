#pragma once
// engine::RenderDevice — the GPU side of rendering, behind which the GL device and the null
// device stand side by side.
//
// A host makes one device for its graphics context and hands it a RenderFrame per frame
// (SceneRenderer does this). The device uploads what changed (meshes, textures, shader
// variants), draws every pass and keeps the results until the next Submit.

#include <cstdint>

#include "engine/render/Bitmap.h"

namespace engine {

struct RenderFrame;
class RenderTexture;

struct RenderStats {
  int passes = 0;
  int drawCalls = 0;   ///< draw calls issued (an instanced draw counts once)
  int instances = 0;   ///< objects drawn through instanced draws
  int triangles = 0;
  int programSwitches = 0;
  int uploads = 0;     ///< meshes and textures uploaded during the frame
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  /// Draws one frame. Exceptions name the resource at fault (a shader that does not compile,
  /// a mesh with inconsistent data).
  virtual void Submit(const RenderFrame& frame) = 0;
  /// Pixels of `target` (nullptr: the screen) as the last Submit left them.
  virtual Bitmap ReadPixels(const RenderTexture* target) = 0;
  /// Figures of the last Submit.
  virtual const RenderStats& stats() const = 0;

 protected:
  friend class GpuResource;
  /// Frees the device copy behind `handle`; called when the resource dies.
  virtual void ReleaseResource(std::uint32_t handle) = 0;
};

}  // namespace engine
