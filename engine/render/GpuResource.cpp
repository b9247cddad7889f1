/*
 * Unlinks before freeing, so a Release re-entered from the device call finds nothing to free.
 */
#include "engine/render/GpuResource.h"

#include "engine/render/RenderDevice.h"

namespace engine {

void GpuResource::Release() {
  if (device != nullptr) {
    RenderDevice* d = device;
    device = nullptr;
    d->ReleaseResource(handle);
  }
  handle = 0;
  uploadedVersion = 0;
}

}  // namespace engine
