/*
 * Turns the registered lights, cameras, renderers and quad sources of a world into one RenderFrame
 * and submits it to the device. BuildFrame fixes the lighting first, then adds the shadow pass,
 * the camera passes and the screen overlay, in that order. Within a pass, renderers fill items_
 * and itemInstances_ through the Collector, EmitItems sorts and batches them into draws, and
 * EmitQuads appends quad geometry. Passes refer to ranges of the frame's shared arrays, so those
 * arrays only grow until the draws of a pass are complete, and the scratch lists are cleared for
 * each camera pass.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneQuads.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Drops the fourth row, which is 0 0 0 1 for an affine matrix; a projective matrix would lose
// information here.
std::array<Vector4, 3> AffineRows(const Matrix4x4& m) {
  return {Vector4(m(0, 0), m(0, 1), m(0, 2), m(0, 3)), Vector4(m(1, 0), m(1, 1), m(1, 2), m(1, 3)),
          Vector4(m(2, 0), m(2, 1), m(2, 2), m(2, 3))};
}

}  // namespace

// One collected draw before sorting. It borrows its shader, material, overrides and mesh, and is
// discarded when the next pass starts collecting; the DrawCommand made from it keeps the material,
// mesh and overrides pointers, so those must live until the frame has been used.
struct SceneRenderer::Item {
  int queue = 0;
  bool transparent = false;
  DrawCommand::Geometry geometry = DrawCommand::Geometry::Mesh;
  const Shader* shader = nullptr;
  std::uint32_t variant = 0;
  std::uint64_t batchHash = 0;
  const Material* material = nullptr;
  const PropertySheet* overrides = nullptr;
  bool ownDraw = false;  // skinned, or overrides of non-instanced properties
  const Mesh* mesh = nullptr;
  std::uint32_t subMesh = 0;
  float depth = 0.0f;  // along the camera's forward axis
  int sortingOrder = 0;
  std::uint32_t serial = 0;
  std::uint32_t instance = 0;  // into itemInstances_
  std::uint32_t firstBone = 0;
  std::uint32_t boneCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t baseVertex = 0;
};

// Receives the draws that renderers add in Collect() and stores them in the owner's scratch lists.
// It keeps references to the view and lighting, so both must outlive it; the pass builders keep it
// on the stack beside the view.
class SceneRenderer::Collector final : public DrawCollector {
 public:
  Collector(SceneRenderer& owner, const CameraView& view, const FrameLighting& lighting)
      : owner_(owner), view_(view), lighting_(lighting) {}

  const CameraView& view() const override { return view_; }

  void AddMesh(const Renderer& renderer, const Mesh& mesh, int subMesh, const Material& material,
               const PropertySheet* overrides, const Matrix4x4& model) override {
    Item& item = NewItem(renderer, material, overrides, false, model.GetPosition());
    item.geometry = DrawCommand::Geometry::Mesh;
    item.mesh = &mesh;
    item.subMesh = static_cast<std::uint32_t>(subMesh);
    owner_.itemInstances_[item.instance].modelRows = AffineRows(model);
  }

  void AddSkinnedMesh(const Renderer& renderer, const Mesh& mesh, int subMesh, const Material& material,
                      const PropertySheet* overrides, std::span<const Matrix4x4> bones) override {
    Item& item = NewItem(renderer, material, overrides, true, renderer.transform().position());
    item.geometry = DrawCommand::Geometry::Mesh;
    item.mesh = &mesh;
    item.subMesh = static_cast<std::uint32_t>(subMesh);
    item.ownDraw = true;
    // Taken before the bones are appended, so firstBone and boneCount name exactly this item's
    // range in the frame's bone array.
    item.firstBone = static_cast<std::uint32_t>(owner_.frame_.bones.size());
    item.boneCount = static_cast<std::uint32_t>(bones.size());
    for (const Matrix4x4& b : bones) owner_.frame_.bones.push_back({AffineRows(b)});
    // The model matrix is left at identity because the bone matrices place the vertices; the
    // object's position serves only for depth sorting.
    owner_.itemInstances_[item.instance].modelRows = AffineRows(Matrix4x4::Identity());
  }

  // Reserves vertices and indices in the frame for the caller to fill. The spans point straight
  // into the frame's vectors, so they must be written before anything else is added: the next
  // AddDynamic may reallocate both. Indices count from 0 at the span's first vertex, and EmitItems
  // shifts them later.
  DynamicSpan AddDynamic(const Renderer& renderer, const Material& material, const PropertySheet* overrides,
                         std::uint32_t vertexCount, std::uint32_t indexCount, const Vector3& sortPoint) override {
    Item& item = NewItem(renderer, material, overrides, false, sortPoint);
    item.geometry = DrawCommand::Geometry::Dynamic;
    item.ownDraw = true;
    auto& frame = owner_.frame_;
    item.baseVertex = static_cast<std::uint32_t>(frame.vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(frame.indices.size());
    item.indexCount = indexCount;
    frame.vertices.resize(frame.vertices.size() + vertexCount);
    frame.indices.resize(frame.indices.size() + indexCount);
    owner_.itemInstances_[item.instance].modelRows = AffineRows(Matrix4x4::Identity());
    return {std::span<DynamicVertex>(frame.vertices.data() + item.baseVertex, vertexCount),
            std::span<std::uint32_t>(frame.indices.data() + item.firstIndex, indexCount)};
  }

 private:
  // Fills what all kinds of draw share and creates the matching instance entry. The returned
  // reference is into items_, so it is valid only until the next NewItem call.
  Item& NewItem(const Renderer& renderer, const Material& material, const PropertySheet* overrides, bool skinned,
                const Vector3& point) {
    const Shader& shader = material.shader();
    Item& item = owner_.items_.emplace_back();
    item.queue = material.renderQueue();
    // The comparison is strict: queue 2500 still sorts as opaque, 2501 is the first that sorts
    // back to front.
    item.transparent = item.queue > RenderQueue::kTransparentQueueStart;
    item.shader = &shader;
    item.variant = ShaderValues::Variant(shader, material, lighting_, skinned);
    item.batchHash = material.batchHash();
    item.material = &material;
    item.overrides = overrides;
    // Overrides that the shader reads per instance go into the instance data below and can still
    // batch; others force a separate draw. Skinned and dynamic items set this to true afterwards
    // regardless.
    item.ownDraw = overrides != nullptr && ShaderValues::OverridesUninstanced(shader, *overrides);
    // Distance along the view direction, not to the camera: from the origin facing +Z, the point
    // (3, 0, 10) has depth 10. Points behind the camera are negative.
    item.depth = Vector3::Dot(point - view_.position, view_.forward);
    item.sortingOrder = renderer.sortingOrder();
    item.serial = static_cast<std::uint32_t>(owner_.items_.size() - 1);
    item.instance = static_cast<std::uint32_t>(owner_.itemInstances_.size());
    InstanceData& data = owner_.itemInstances_.emplace_back();
    ShaderValues::InstancedValues(shader, material, overrides, data.properties);
    return item;
  }

  SceneRenderer& owner_;
  const CameraView& view_;
  const FrameLighting& lighting_;
};

SceneRenderer::SceneRenderer(RenderDevice& device, Options options) : device_(device), options_(options) {
  // Starting capacities, not limits; they spare the first frames repeated reallocation.
  items_.reserve(1024);
  itemInstances_.reserve(1024);
  order_.reserve(1024);
  cameras_.reserve(8);
  sceneSources_.reserve(4);
  frame_.passes.reserve(8);
  frame_.draws.reserve(256);
  frame_.instances.reserve(1024);
  frame_.bones.reserve(256);
  frame_.vertices.reserve(4096);
  frame_.indices.reserve(8192);
}

SceneRenderer::~SceneRenderer() { Detach(); }

void SceneRenderer::AttachTo(World& world) {
  // Detaching first prevents two systems from rendering the same frame. The callback captures this
  // object by address, so it must stay where it is while attached, and the world must still exist
  // when Detach() runs.
  Detach();
  attached_ = &world;
  systemId_ = world.AddSystem(FramePhase::AfterLateUpdate, [this] { Render(*attached_); });
}

void SceneRenderer::Detach() {
  if (attached_ != nullptr) attached_->RemoveSystem(systemId_);
  attached_ = nullptr;
  systemId_ = 0;
}

// The submitted frame is the member frame_, which the next BuildFrame overwrites in place.
void SceneRenderer::Render(World& world) { device_.Submit(BuildFrame(world)); }

const RenderFrame& SceneRenderer::BuildFrame(World& world) {
  frame_.Clear();
  frame_.screenWidth = world.input().screenWidth();
  frame_.screenHeight = world.input().screenHeight();

  // Lighting and fog, shared by every pass.
  const RenderSettings& settings = RenderSettings::Current();
  FrameLighting& l = frame_.lighting;
  // Starts from defaults so that a light or shadow map from the previous frame does not carry
  // over.
  l = FrameLighting();
  const Light* sun = nullptr;
  for (const Light* light : RenderRegistry::Lights()) {
    // The first listed light of this world becomes the sun, and the loop stops there; further
    // lights have no effect on the frame.
    if (&light->world() != &world) continue;
    l.lightDirection = light->direction().Normalized();
    l.lightColor = light->color() * light->intensity();
    l.lightColor.a = 1.0f;
    sun = light;
    break;
  }
  l.ambientSky = settings.ambientSkyColor;
  const bool flat = settings.ambientMode == AmbientMode::Flat;
  // Flat mode is expressed as three equal colours, so code that reads the lighting needs no
  // separate case for it.
  l.ambientEquator = flat ? settings.ambientSkyColor : settings.ambientEquatorColor;
  l.ambientGround = flat ? settings.ambientSkyColor : settings.ambientGroundColor;
  l.fog = settings.fog;
  l.fogMode = settings.fogMode;
  l.fogColor = settings.fogColor;
  l.fogParams = {settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity, 0.0f};
  l.time = static_cast<float>(world.clock().time);

  // Base cameras: those drawing into textures first, then by depth, then in enabling order.
  cameras_.clear();
  for (const Camera* c : RenderRegistry::Cameras()) {
    if (&c->world() == &world && c->renderType() == CameraRenderType::Base) cameras_.push_back(c);
  }
  // Insertion sort: stable, and the handful of cameras needs no scratch memory.
  auto before = [](const Camera* a, const Camera* b) {
    const bool at = a->targetTexture() != nullptr, bt = b->targetTexture() != nullptr;
    if (at != bt) return at;
    return a->depth() < b->depth();
  };
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
  }
  // Must run before the camera passes, because it fills in the lighting they use. One map is made,
  // fitted to the first base camera that draws to the screen, and every later pass shares it; with
  // no such camera there are no shadows.
  if (options_.shadows && sun != nullptr && sun->shadows()) {
    for (const Camera* base : cameras_) {
      if (base->targetTexture() != nullptr) continue;
      BuildShadowPass(*sun, *base, world);
      break;
    }
  }
  for (const Camera* base : cameras_) {
    BuildPass(*base, base->targetTexture(), false, world);
    for (const Camera* overlay : base->cameraStack()) {
      // Stacked cameras draw into the base camera's target, in stack order, and are checked here
      // because the stack may list disabled cameras or ones of another world.
      if (overlay->isActiveAndEnabled() && &overlay->world() == &world) {
        BuildPass(*overlay, base->targetTexture(), true, world);
      }
    }
  }
  BuildOverlayPass(world);
  return frame_;
}

void SceneRenderer::BuildShadowPass(const Light& light, const Camera& viewer, World& world) {
  // An orthographic box along the light, centred ahead of the viewer, snapped to whole texels of
  // the map so that shadow edges do not crawl as the camera moves.
  const Vector3 dir = light.direction().Normalized();
  const Transform& eye = viewer.transform();
  const float r = options_.shadowRadius;
  // Within about 8 degrees of vertical the light is nearly parallel to the up vector, which would
  // leave the rotation ill-defined, so forward takes its place.
  const Quaternion rotation = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  const Matrix4x4 toLight = Matrix4x4::Rotate(Quaternion::Inverse(rotation));
  Vector3 centre = toLight.MultiplyPoint3x4(eye.position() + eye.forward() * options_.shadowDistance);
  // The box is 2r wide over 2048 texels. With r = 51.2 a texel is 0.05, and a centre x of 1.23
  // snaps to 24 * 0.05 = 1.20. Snapping happens in light space, where the axes line up with the
  // map.
  const float texel = 2.0f * r / 2048.0f;
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float depth = 150.0f;  // casters this far towards the light still count

  CameraView view;
  view.camera = &viewer;
  view.orthographic = true;
  view.forward = dir;
  view.right = rotation * Vector3::Right();
  view.up = rotation * Vector3::Up();
  // Puts the box centre at depth 150 in front of the view, so the range set below, 0 to 150 + 2r,
  // reaches 150 towards the light and 2r past the centre. The position on the next line uses the
  // same snapped centre.
  view.view = Matrix4x4::Translate({-centre.x, -centre.y, -(centre.z - depth)}) * toLight;
  view.position = Matrix4x4::Rotate(rotation).MultiplyPoint3x4({centre.x, centre.y, centre.z - depth});
  view.projection = Matrix4x4::Ortho(-r, r, -r, r, 0.0f, depth + r * 2.0f);
  view.viewProjection = view.projection * view.view;
  view.frustum = Frustum::FromMatrix(view.viewProjection);

  RenderPass pass;
  pass.shadowCaster = true;
  pass.viewport = Rect(0, 0, 2048, 2048);
  pass.clearColor = false;
  pass.clearDepth = true;
  pass.view = view.view;
  pass.projection = view.projection;
  pass.viewProjection = view.viewProjection;
  pass.cameraPosition = view.position;
  pass.firstDraw = static_cast<std::uint32_t>(frame_.draws.size());

  items_.clear();
  itemInstances_.clear();
  Collector collector(*this, view, frame_.lighting);
  const std::uint32_t mask = viewer.cullingMask();
  for (const Renderer* renderer : RenderRegistry::Renderers()) {
    const GameObject& object = renderer->gameObject();
    // The viewer's culling mask applies to casters too, so an object hidden from that camera casts
    // no shadow.
    if (!renderer->shadowCasting() || &object.world() != &world || (mask & (1u << object.layer())) == 0) continue;
    renderer->Collect(collector);
  }
  EmitItems();
  // Only opaque meshes cast: particles, trails and see-through things do not.
  std::uint32_t kept = pass.firstDraw;
  // Compacts the kept draws in place, preserving their order. Instances and vertices of dropped
  // draws stay in the frame unused, because removing them would shift the ranges that kept draws
  // refer to.
  for (std::uint32_t i = pass.firstDraw; i < frame_.draws.size(); ++i) {
    const DrawCommand& d = frame_.draws[i];
    if (d.geometry == DrawCommand::Geometry::Mesh && d.material->blendMode() == BlendMode::Opaque) {
      frame_.draws[kept++] = d;
    }
  }
  frame_.draws.resize(kept);
  pass.drawCount = kept - pass.firstDraw;
  // Without casters no pass is added and lighting.shadows keeps its default.
  if (pass.drawCount == 0) return;
  frame_.passes.push_back(pass);
  frame_.lighting.shadows = true;
  // The very matrix the casters were drawn with, so that lookups land on the same texels.
  frame_.lighting.shadowMatrix = view.viewProjection;
  frame_.lighting.shadowStrength = options_.shadowStrength;
}

void SceneRenderer::BuildPass(const Camera& camera, const RenderTexture* target, bool overlay, World& world) {
  RenderPass pass;
  pass.target = target;
  const float tw = static_cast<float>(target != nullptr ? target->width() : frame_.screenWidth);
  const float th = static_cast<float>(target != nullptr ? target->height() : frame_.screenHeight);
  const Rect& r = camera.rect();
  // Edges are rounded, not sizes, so neighbouring views meet without a gap: on a 1365 pixel wide
  // target, halves split at 682.5 become 0 to 683 and 683 to 1365.
  const float x0 = std::round(std::clamp(r.xMin(), 0.0f, 1.0f) * tw), y0 = std::round(std::clamp(r.yMin(), 0.0f, 1.0f) * th);
  const float x1 = std::round(std::clamp(r.xMax(), 0.0f, 1.0f) * tw), y1 = std::round(std::clamp(r.yMax(), 0.0f, 1.0f) * th);
  pass.viewport = Rect::MinMax(x0, y0, x1, y1);
  // Nothing is drawn for a view smaller than a pixel, which also keeps the aspect ratio below from
  // dividing by zero.
  if (pass.viewport.width < 1.0f || pass.viewport.height < 1.0f) return;

  // A stacked camera clears depth but keeps the colour already drawn beneath it, whatever its own
  // clear flags say.
  const CameraClearFlags flags = overlay ? CameraClearFlags::Depth : camera.clearFlags();
  pass.clearColor = flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
  pass.clearDepth = flags != CameraClearFlags::Nothing;
  pass.background = camera.backgroundColor();

  CameraView view;
  view.camera = &camera;
  const Transform& t = camera.transform();
  view.position = t.position();
  const Quaternion rotation = t.rotation();
  view.forward = rotation * Vector3::Forward();
  view.right = rotation * Vector3::Right();
  view.up = rotation * Vector3::Up();
  view.orthographic = camera.orthographic();
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.ProjectionMatrix(pass.viewport.width / pass.viewport.height);
  view.viewProjection = view.projection * view.view;
  view.frustum = Frustum::FromMatrix(view.viewProjection);
  pass.view = view.view;
  pass.projection = view.projection;
  pass.viewProjection = view.viewProjection;
  pass.cameraPosition = view.position;
  pass.firstDraw = static_cast<std::uint32_t>(frame_.draws.size());

  // The sky, behind everything.
  const RenderSettings& settings = RenderSettings::Current();
  // Without a sky material the pass still clears to the background colour, since clearColor is set
  // for Skybox too.
  if (flags == CameraClearFlags::Skybox && settings.skybox != nullptr) {
    DrawCommand sky;
    sky.geometry = DrawCommand::Geometry::Sky;
    sky.material = settings.skybox;
    sky.variant = ShaderValues::Variant(settings.skybox->shader(), *settings.skybox, frame_.lighting, false);
    sky.firstInstance = static_cast<std::uint32_t>(frame_.instances.size());
    sky.instanceCount = 1;
    InstanceData& data = frame_.instances.emplace_back();
    data.modelRows = AffineRows(Matrix4x4::Identity());
    ShaderValues::InstancedValues(settings.skybox->shader(), *settings.skybox, nullptr, data.properties);
    frame_.draws.push_back(sky);
  }

  items_.clear();
  itemInstances_.clear();
  Collector collector(*this, view, frame_.lighting);
  const std::uint32_t mask = camera.cullingMask();
  for (const Renderer* renderer : RenderRegistry::Renderers()) {
    const GameObject& object = renderer->gameObject();
    // The mask holds one bit per layer: layer 3 tests bit 8. Collect() must not enable or disable
    // renderers, as that would change the list being walked.
    if (&object.world() != &world || (mask & (1u << object.layer())) == 0) continue;
    renderer->Collect(collector);
  }
  // Emits the renderers' draws before the quads below, since draws keep the order in which they
  // are appended.
  EmitItems();
  // World-space sprites and texts, then the camera's canvases.
  sceneSources_.clear();
  for (const auto& [w, source] : SceneQuads::Sources()) {
    if (w == &world) sceneSources_.push_back(source);
  }
  EmitQuads(sceneSources_, {&camera, pass.viewport});
  EmitQuads(camera.quadSources(), {&camera, pass.viewport});

  pass.drawCount = static_cast<std::uint32_t>(frame_.draws.size()) - pass.firstDraw;
  frame_.passes.push_back(pass);
}

// Sorts the collected items and writes them as draws, merging neighbours that can share one.
// Sorting works on indices, so the items and their instance data stay put.
void SceneRenderer::EmitItems() {
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  const std::vector<Item>& items = items_;
  std::sort(order_.begin(), order_.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
    const Item& a = items[ia];
    const Item& b = items[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent) {
      if (a.depth != b.depth) return a.depth > b.depth;  // back to front
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      // The serial makes the order complete: std::sort is not stable, and equal items could
      // otherwise swap places between frames and flicker.
      return a.serial < b.serial;
    }
    // Opaque: group by state so equal draws meet, then front to back.
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.batchHash != b.batchHash) return a.batchHash < b.batchHash;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    // Items that need their own draw go after the rest of their group, so they do not split a run
    // that could be instanced.
    if (a.ownDraw != b.ownDraw) return b.ownDraw;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.serial < b.serial;
  });

  for (std::size_t i = 0; i < order_.size();) {
    const Item& first = items_[order_[i]];
    DrawCommand draw;
    draw.geometry = first.geometry;
    draw.mesh = first.mesh;
    draw.subMesh = first.subMesh;
    draw.material = first.material;
    // Without ownDraw the overrides are already in the instance data, so the draw carries none.
    draw.overrides = first.ownDraw ? first.overrides : nullptr;
    draw.variant = first.variant;
    draw.firstInstance = static_cast<std::uint32_t>(frame_.instances.size());
    draw.firstBone = first.firstBone;
    draw.boneCount = first.boneCount;
    // Instance data is copied in sorted order, which makes each draw's instances one contiguous
    // range.
    frame_.instances.push_back(itemInstances_[first.instance]);
    std::size_t next = i + 1;
    if (first.geometry == DrawCommand::Geometry::Dynamic) {
      // Indices were written relative to their own vertices.
      draw.firstIndex = first.firstIndex;
      draw.indexCount = first.indexCount;
      // With 40 vertices before this item, its indices 0, 1, 2 become 40, 41, 42. This must happen
      // once per item, which holds because items are cleared before the next pass collects.
      for (std::uint32_t k = 0; k < first.indexCount; ++k) frame_.indices[first.firstIndex + k] += first.baseVertex;
    } else if (options_.instancing && !first.ownDraw) {
      // Extends the draw while the next item matches, counting the first towards the limit: with a
      // limit of 500, 1200 equal meshes give draws of 500, 500 and 200. Transparent items can
      // merge as well, but only when adjacent after sorting, so their back-to-front order
      // survives.
      while (next < order_.size() && next - i < options_.maxInstancesPerDraw) {
        const Item& other = items_[order_[next]];
        if (other.geometry != DrawCommand::Geometry::Mesh || other.ownDraw || other.mesh != first.mesh ||
            other.subMesh != first.subMesh || other.shader != first.shader || other.variant != first.variant ||
            other.queue != first.queue || other.batchHash != first.batchHash ||
            !other.material->SharesBatchStateWith(*first.material)) {
          break;
        }
        frame_.instances.push_back(itemInstances_[other.instance]);
        ++next;
      }
    }
    draw.instanceCount = static_cast<std::uint32_t>(frame_.instances.size()) - draw.firstInstance;
    frame_.draws.push_back(draw);
    i = next;
  }
}

// Appends each source's quads in list order, one draw per non-empty run. There is no sorting or
// merging here, so the order of sources and runs is the drawing order. Each run must have a
// material, as it is dereferenced.
void SceneRenderer::EmitQuads(const std::vector<QuadSource*>& sources, const QuadTarget& target) {
  for (QuadSource* source : sources) {
    // The batch is scratch space reused by every source, so its contents are copied into the frame
    // before the next one builds.
    quads_.Clear();
    source->BuildQuads(target, quads_);
    const auto base = static_cast<std::uint32_t>(frame_.vertices.size());
    for (const QuadVertex& v : quads_.vertices()) frame_.vertices.push_back({v.position, v.uv, v.color});
    for (const QuadBatch::Run& run : quads_.runs()) {
      if (run.indexCount == 0) continue;
      DrawCommand draw;
      draw.geometry = DrawCommand::Geometry::Dynamic;
      draw.material = run.material;
      draw.mainTexture = run.texture;
      draw.variant = ShaderValues::Variant(run.material->shader(), *run.material, frame_.lighting, false);
      draw.firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
      draw.indexCount = run.indexCount;
      draw.scissor = run.clipped;
      draw.scissorRect = run.clip;
      for (std::uint32_t k = 0; k < run.indexCount; ++k) {
        // Batch indices count from the source's first vertex; with base 100, index 2 becomes 102.
        // The runs of a source share one copy of its vertices.
        frame_.indices.push_back(base + quads_.indices()[run.firstIndex + k]);
      }
      draw.firstInstance = static_cast<std::uint32_t>(frame_.instances.size());
      draw.instanceCount = 1;
      InstanceData& data = frame_.instances.emplace_back();
      data.modelRows = AffineRows(Matrix4x4::Identity());
      ShaderValues::InstancedValues(run.material->shader(), *run.material, nullptr, data.properties);
      frame_.draws.push_back(draw);
    }
  }
}

// Adds a last pass over the whole screen for this world's overlay sources, or nothing when there
// are none. It comes after the camera passes, keeps their colour and clears depth, so scene
// geometry cannot hide it.
void SceneRenderer::BuildOverlayPass(World& world) {
  overlaySources_.clear();
  for (const auto& [w, source] : ScreenOverlay::Sources()) {
    if (w == &world) overlaySources_.push_back(source);
  }
  if (overlaySources_.empty()) return;
  RenderPass pass;
  const auto width = static_cast<float>(frame_.screenWidth), height = static_cast<float>(frame_.screenHeight);
  pass.viewport = Rect(0, 0, width, height);
  pass.clearColor = false;
  pass.clearDepth = true;
  // One unit per pixel, origin at the bottom left, looking along +Z.
  pass.projection = Matrix4x4::Ortho(0, width, 0, height, -1000.0f, 1000.0f);
  pass.viewProjection = pass.projection;
  pass.firstDraw = static_cast<std::uint32_t>(frame_.draws.size());
  // There is no camera for this pass, so sources receive a null camera in their target and must
  // not rely on one.
  EmitQuads(overlaySources_, {nullptr, pass.viewport});
  pass.drawCount = static_cast<std::uint32_t>(frame_.draws.size()) - pass.firstDraw;
  frame_.passes.push_back(pass);
}

}  // namespace engine
