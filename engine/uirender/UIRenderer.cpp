/*
 * Draws a world's canvases by registering as a quad source with the cameras and the screen overlay
 * they need, and answering each render pass with triangles. A system run every frame keeps the
 * registrations in step with the canvases. Each pass then walks a list of graphics, normally
 * shared by the passes of a frame, and draws the entries whose canvas belongs to its target. Texts
 * go through the layout and other graphics fill a reused mesh; both end in the same transform
 * step. Attach starts all this, and Detach needs the world to be still alive.
 */
#include "engine/uirender/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/uirender/FontLibrary.h"

namespace engine {
namespace {

// One lookup serves all renderers, as it is a static and not a member.
UIRenderer::TextureLookup& InstalledLookup() {
  static UIRenderer::TextureLookup lookup;
  return lookup;
}

template <class T, class U>
bool Contains(const std::vector<T>& list, U item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether `camera` is still a component of the world. Cameras are not ours: one we drew
// through may have been destroyed since, and only a live one may be told to forget us.
bool HoldsCamera(const Transform& t, const Camera* camera) {
  for (const auto& c : t.gameObject().components()) {
    // Only addresses are compared, so a pointer to a destroyed camera is not followed. It must not
    // be null: the cast gives null for any other component, which would then count as a match.
    if (dynamic_cast<const Camera*>(c.get()) == camera) return true;
  }
  for (const Transform* child : t.children()) {
    if (HoldsCamera(*child, camera)) return true;
  }
  return false;
}

bool IsAlive(const World& world, const Camera* camera) {
  for (const Transform* root : world.roots()) {
    if (HoldsCamera(*root, camera)) return true;
  }
  return false;
}

// A canvas set to camera mode but without a camera fails this test and is drawn in the overlay
// instead.
bool DrawsThroughCamera(const Canvas& canvas) {
  return canvas.renderMode() == CanvasRenderMode::ScreenSpaceCamera && canvas.worldCamera() != nullptr;
}

}  // namespace

struct UIRenderer::Owned {
  std::unique_ptr<Shader> shader;
  FontLibrary fonts;
};

UIRenderer::UIRenderer(World& world, const Shader& uiShader, FontLibrary& fonts)
    : world_(world), fonts_(&fonts), material_(uiShader, "UI (default)") {
  served_.reserve(8);
  cameras_.reserve(4);
  wanted_.reserve(4);
  rootCanvases_.reserve(8);
  runs_.reserve(16);
  plain_.reserve(256);
  vertices_.reserve(1024);
  mesh_.vertices.reserve(64);
  mesh_.indices.reserve(192);
}

// fonts_ and material_ refer to what owned_ holds, so owned_ must be initialised before them.
UIRenderer::UIRenderer(World& world, const std::filesystem::path& contentDirectory)
    : world_(world),
      owned_(new Owned{Shader::Load(contentDirectory / "Shaders", "UI"),
                       FontLibrary::Load(contentDirectory / "Fonts" / "fonts.yaml")}),
      fonts_(&owned_->fonts),
      material_(*owned_->shader, "UI (default)") {
  served_.reserve(8);
  cameras_.reserve(4);
  wanted_.reserve(4);
  rootCanvases_.reserve(8);
  runs_.reserve(16);
  plain_.reserve(256);
  vertices_.reserve(1024);
  mesh_.vertices.reserve(64);
  mesh_.indices.reserve(192);
}

UIRenderer::~UIRenderer() { Detach(); }

void UIRenderer::Attach() {
  // A systemId_ of 0 means detached, which makes repeated calls to Attach and Detach harmless.
  if (systemId_ != 0) return;
  // Before LateUpdate, so that cameras a canvas took this frame already draw it this frame.
  systemId_ = world_.AddSystem(FramePhase::AfterUpdate, [this] {
    Canvas::CollectRootCanvases(world_, rootCanvases_);
    Sync(nullptr, rootCanvases_);
  });
  // Registers at once too, so that a render made before the next frame runs already shows the
  // canvases.
  Canvas::CollectRootCanvases(world_, rootCanvases_);
  Sync(nullptr, rootCanvases_);
}

void UIRenderer::Detach() {
  if (systemId_ == 0) return;
  world_.RemoveSystem(systemId_);
  systemId_ = 0;
  for (Camera* camera : cameras_) {
    if (IsAlive(world_, camera)) camera->RemoveQuadSource(*this);
  }
  cameras_.clear();
  if (inOverlay_) ScreenOverlay::Remove(*this);
  inOverlay_ = false;
  // Makes the first pass after a new Attach rebuild the list, even within the same frame.
  builtFrame_ = -1;
  served_.clear();
}

void UIRenderer::SetTextureLookup(TextureLookup lookup) { InstalledLookup() = std::move(lookup); }

const Texture* UIRenderer::FindTexture(std::string_view name) {
  const TextureLookup& lookup = InstalledLookup();
  return lookup ? lookup(name) : nullptr;
}

// Compares the cameras and overlay the canvases ask for with the current registrations and applies
// only the differences. inUse is the camera now drawing, or null; it keeps its registration even
// if unwanted, so its sources do not change under it, and a later Sync drops it.
void UIRenderer::Sync(const Camera* inUse, const std::vector<Canvas*>& canvases) {
  wanted_.clear();
  bool overlay = false;
  for (Canvas* canvas : canvases) {
    if (DrawsThroughCamera(*canvas)) {
      if (!Contains(wanted_, canvas->worldCamera())) wanted_.push_back(canvas->worldCamera());
    } else {
      overlay = true;
    }
  }
  for (std::size_t i = 0; i < cameras_.size();) {
    Camera* camera = cameras_[i];
    // The index moves on only for a camera that stays, because erasing shifts the next one into
    // this place.
    if (camera == inUse || Contains(wanted_, camera)) {
      ++i;
      continue;
    }
    if (IsAlive(world_, camera)) camera->RemoveQuadSource(*this);
    cameras_.erase(cameras_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (Camera* camera : wanted_) {
    if (Contains(cameras_, camera)) continue;
    camera->AddQuadSource(*this);
    cameras_.push_back(camera);
  }
  // The scene renderer walks a copy of the overlay list, so leaving it while drawing is safe.
  if (overlay && !inOverlay_) ScreenOverlay::Add(world_, *this);
  if (!overlay && inOverlay_) ScreenOverlay::Remove(*this);
  inOverlay_ = overlay;
}

void UIRenderer::BuildQuads(const QuadTarget& target, QuadBatch& batch) {
  if (systemId_ == 0) return;
  // One list per frame serves every pass; a pass seen twice means a new render of the same
  // frame (tools and tests render without running frames), which must see the changes.
  const std::int64_t frame = world_.clock().frameCount;
  // If camera A and then the overlay draw in one frame, the second reuses the first's list. When A
  // draws again in that frame it is already in served_, so the list is rebuilt.
  if (frame != builtFrame_ || Contains(served_, target.camera)) {
    list_.Build(world_);
    builtFrame_ = frame;
    served_.clear();
    Sync(target.camera, list_.canvases());
  }
  served_.push_back(target.camera);

  const Canvas* canvas = nullptr;
  bool drawsHere = false;
  Matrix4x4 toTarget = Matrix4x4::Identity();
  for (const UIGraphicEntry& entry : list_.entries()) {
    // The choice of target and the matrix depend only on the canvas, so they are worked out again
    // only where the canvas changes between neighbouring entries.
    if (entry.canvas != canvas) {
      canvas = entry.canvas;
      const bool throughCamera = DrawsThroughCamera(*canvas);
      // The overlay pass has no camera and takes what no camera draws; a camera pass takes only
      // the canvases that name that camera.
      drawsHere = target.camera == nullptr ? !throughCamera : throughCamera && canvas->worldCamera() == target.camera;
      if (drawsHere) {
        toTarget = target.camera == nullptr ? Matrix4x4::Identity() : CameraPlane(*canvas, *target.camera, target.pixelRect);
      }
    }
    if (drawsHere) DrawEntry(entry, toTarget, batch);
  }
}

void UIRenderer::DrawEntry(const UIGraphicEntry& entry, const Matrix4x4& toTarget, QuadBatch& batch) {
  const float alpha = entry.groups.alpha;
  // Written as a negation so that a NaN alpha is skipped as well.
  if (!(alpha > 0.0f)) return;
  const Graphic& graphic = *entry.graphic;
  const Material& material = graphic.material() != nullptr ? *graphic.material() : material_;
  const Matrix4x4 toPixels = toTarget * entry.localToWorld;
  // Culling happens in the canvas's own space, before toTarget, so the test is the same for
  // overlay and camera canvases.
  const bool onCanvas = entry.worldBounds.Overlaps(entry.canvas->pixelRect());

  if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    // Overflowing text may reach the screen from a rectangle that does not.
    const bool contained = text->horizontalOverflow() == HorizontalWrapMode::Wrap &&
                           text->verticalOverflow() == VerticalWrapMode::Truncate;
    if (contained && !onCanvas) return;
    text->GetRuns(plain_, runs_);
    if (plain_.empty()) return;
    const FontFamily& family = fonts_->Get(text->font());
    TextLayoutSettings settings;
    settings.rect = entry.rectTransform->rect();
    settings.alignment = text->alignment();
    settings.lineSpacing = text->lineSpacing();
    settings.horizontalOverflow = text->horizontalOverflow();
    settings.verticalOverflow = text->verticalOverflow();
    // The group's alpha goes in through the settings because each run brings its own colour.
    settings.alpha = alpha;
    layout_.Build(family, plain_, runs_, settings);
    Emit(layout_.mesh(TextLayout::kRegular), toPixels, material, &family.regular().texture(), batch);
    // Without a bold face this mesh is empty and Emit returns at once, so nothing is drawn twice.
    Emit(layout_.mesh(TextLayout::kBold), toPixels, material, &family.bold().texture(), batch);
    return;
  }

  Color color = graphic.color();
  // A graphic with alpha 0.5 in a group at 0.5 is drawn at 0.25.
  color.a *= alpha;
  if (!(color.a > 0.0f) || !onCanvas) return;
  const Texture* texture = nullptr;
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    if (const Sprite* sprite = image->activeSprite()) texture = FindTexture(sprite->texture);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    texture = raw->texture();
  }
  // mesh_ is not cleared here, so PopulateMesh has to replace what the previous graphic left in
  // it.
  graphic.PopulateMesh(mesh_, color);
  Emit(mesh_, toPixels, material, texture, batch);
}

void UIRenderer::Emit(const UIMesh& mesh, const Matrix4x4& toTarget, const Material& material, const Texture* texture,
                      QuadBatch& batch) {
  if (mesh.indices.empty()) return;
  // Vertices are converted one for one in their order, so the mesh's indices can be passed on
  // unchanged.
  vertices_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const UIVertex& v = mesh.vertices[i];
    vertices_[i] = {toTarget.MultiplyPoint3x4({v.position.x, v.position.y, 0.0f}), v.uv, Color32::From(v.color)};
  }
  batch.AddTriangles(material, texture, vertices_, mesh.indices);
}

// Maps canvas pixels to a world-space plane in front of the camera that fills its view. With a
// field of view of 90 degrees and a distance of 10, halfHeight is 10; a canvas 1000 pixels high
// then gets sy 0.02, and a point 250 pixels above the centre lies 5 units up.
Matrix4x4 UIRenderer::CameraPlane(const Canvas& canvas, const Camera& camera, const Rect& viewport) {
  const Rect pixels = canvas.pixelRect();
  const float distance = canvas.planeDistance();
  const float aspect = viewport.height > 0.0f ? viewport.width / viewport.height : 1.0f;
  const float halfHeight = camera.orthographic()
                               ? camera.orthographicSize()
                               : distance * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  const float halfWidth = halfHeight * aspect;
  // A canvas without width or height collapses to scale 0 instead of dividing by zero.
  const float sx = pixels.width > 0.0f ? 2.0f * halfWidth / pixels.width : 0.0f;
  const float sy = pixels.height > 0.0f ? 2.0f * halfHeight / pixels.height : 0.0f;
  // Read from right to left: centre the canvas on the origin, scale pixels to units, push the
  // plane out by distance, then go from camera to world space.
  return camera.cameraToWorldMatrix() * Matrix4x4::Translate({0.0f, 0.0f, distance}) *
         Matrix4x4::Scale({sx, sy, sy}) * Matrix4x4::Translate({-pixels.Center().x, -pixels.Center().y, 0.0f});
}

}  // namespace engine
