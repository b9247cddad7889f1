/*
 * Walks a frame's draw list to count what would be drawn, without calling any graphics API. Submit
 * replaces the previous frame's stats, so stats_ describes the latest frame alone.
 */
#include "engine/render/null/NullRenderDevice.h"

#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void NullRenderDevice::Submit(const RenderFrame& frame) {
  stats_ = RenderStats();
  stats_.passes = static_cast<int>(frame.passes.size());
  for (const DrawCommand& d : frame.draws) {
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(d.instanceCount);
    switch (d.geometry) {
      case DrawCommand::Geometry::Mesh: {
        // Checked before subMeshes() is indexed below. The throw leaves frames_ as it was, with
        // this frame's counts partly filled.
        if (d.mesh == nullptr || d.subMesh >= static_cast<std::uint32_t>(d.mesh->subMeshCount())) {
          throw std::logic_error("A draw names a sub-mesh its mesh does not have");
        }
        const SubMesh& s = d.mesh->subMeshes()[d.subMesh];
        // Whole triangles per instance come first: 36 indices drawn 4 times give 36 / 3 * 4 = 48.
        stats_.triangles += static_cast<int>(s.indexCount / 3 * d.instanceCount);
        break;
      }
      case DrawCommand::Geometry::Dynamic: stats_.triangles += static_cast<int>(d.indexCount / 3); break;
      case DrawCommand::Geometry::Sky: stats_.triangles += 1; break;
    }
  }
  ++frames_;
}

Bitmap NullRenderDevice::ReadPixels(const RenderTexture*) {
  throw std::logic_error("The null render device draws nothing, so there are no pixels to read");
}

}  // namespace engine
