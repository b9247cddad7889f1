#pragma once
// engine::SceneRenderer — turns a world's cameras, lights and renderers into a RenderFrame and
// hands it to a render device. It never touches a GPU itself, so it runs the same over the GL
// device and the null device.
//
// Per camera: renderers on the culling mask whose bounds meet the view volume are collected,
// opaque draws sorted by queue, state and mesh (front to back within a state), transparent
// draws back to front; runs of equal mesh and material state become one instanced draw, the
// per-object matrix and instanced properties (such as "_BaseColor") going into per-instance
// data. Materials that differ only in instanced properties share a draw. Then the world's scene
// quad sources (SceneQuads: sprites and texts in the world) and the camera's quad sources (the
// UI) draw in their own order. Screen overlays (ScreenOverlay) draw last,
// over everything, in pixels.
//
// Shadows. When the world's light casts shadows, a depth-only pass from the light comes first:
// every renderer that casts shadows, seen in an orthographic box along the light that covers the
// first base camera's view near it (Options::shadowDistance ahead, Options::shadowRadius wide).
// Receiving shaders darken their direct light where the map says a caster is nearer the light.
//
// A host attaches it to a world (AttachTo) so that every frame renders after LateUpdate.

#include <cstdint>
#include <vector>

#include "engine/render/QuadBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class World;

class SceneRenderer {
 public:
  struct Options {
    bool instancing = true;                  ///< off: one draw per object (a baseline)
    std::uint32_t maxInstancesPerDraw = 512;
    bool shadows = true;         ///< off: no shadow pass even when the light asks for one
    float shadowDistance = 14;   ///< how far ahead of the camera the shadow box is centred
    float shadowRadius = 22;     ///< half the shadow box's width and height, metres
    float shadowStrength = 0.55f;
  };

  /// `device` must outlive the renderer.
  explicit SceneRenderer(RenderDevice& device) : SceneRenderer(device, Options{}) {}
  SceneRenderer(RenderDevice& device, Options options);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds the frame of `world` and submits it to the device.
  void Render(World& world);
  /// Builds the frame without submitting it.
  const RenderFrame& BuildFrame(World& world);
  /// Renders `world` every frame at FramePhase::AfterLateUpdate, until Detach or the
  /// renderer's destruction. One world at a time.
  void AttachTo(World& world);
  void Detach();

  const RenderFrame& frame() const { return frame_; }
  /// Figures of the last submitted frame, as the device counted them.
  const RenderStats& stats() const { return device_.stats(); }
  RenderDevice& device() { return device_; }

 private:
  struct Item;
  class Collector;

  void BuildShadowPass(const Light& light, const Camera& viewer, World& world);
  void BuildPass(const Camera& camera, const RenderTexture* target, bool overlay, World& world);
  void EmitItems();
  void EmitQuads(const std::vector<QuadSource*>& sources, const QuadTarget& target);
  void BuildOverlayPass(World& world);

  RenderDevice& device_;
  Options options_;
  RenderFrame frame_;
  std::vector<Item> items_;
  std::vector<InstanceData> itemInstances_;
  std::vector<std::uint32_t> order_;
  std::vector<const Camera*> cameras_;
  QuadBatch quads_;
  std::vector<QuadSource*> overlaySources_;
  std::vector<QuadSource*> sceneSources_;
  World* attached_ = nullptr;
  std::uint32_t systemId_ = 0;
};

}  // namespace engine
