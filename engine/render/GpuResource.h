#pragma once
// engine::GpuResource — the link from a mesh, texture or shader to its copy on a render device.
//
// The device that uploaded the resource records itself here; when the resource dies first it
// tells that device to free its copy, and when the device dies first it clears the link. A copy
// of a resource starts without a device copy of its own.

#include <cstdint>

namespace engine {

class RenderDevice;

class GpuResource {
 public:
  GpuResource() = default;
  GpuResource(const GpuResource&) {}
  GpuResource& operator=(const GpuResource&) {
    Release();  // the new contents need an upload of their own
    return *this;
  }
  ~GpuResource() { Release(); }

  /// Frees the device copy (if any); the next use uploads again.
  void Release();

  // Device side.
  RenderDevice* device = nullptr;
  std::uint32_t handle = 0;           ///< the device's own index
  std::uint32_t uploadedVersion = 0;  ///< the resource version the device copy holds
};

}  // namespace engine
