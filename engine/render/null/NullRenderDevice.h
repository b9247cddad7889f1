#pragma once
// engine::NullRenderDevice — a render device that draws nothing: it checks and counts each
// frame as a GPU device would (passes, draw calls, instances, triangles) so that headless runs
// and tests exercise the whole renderer without a graphics context.

#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice final : public RenderDevice {
 public:
  void Submit(const RenderFrame& frame) override;
  /// std::logic_error: nothing is drawn, so there is nothing to read.
  Bitmap ReadPixels(const RenderTexture* target) override;
  const RenderStats& stats() const override { return stats_; }
  /// Frames submitted so far.
  long long frames() const { return frames_; }

 protected:
  void ReleaseResource(std::uint32_t) override {}

 private:
  RenderStats stats_;
  long long frames_ = 0;
};

}  // namespace engine
