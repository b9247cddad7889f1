/*
 * Draws one world's sprites and text meshes for one camera pass at a time. BuildQuads filters the
 * registered objects into entries_, sorts them, then has DrawSprite or DrawText turn each into
 * triangles that Emit hands to the batch. The steps share member scratch: DrawText culls with the
 * frustum_ set at the start of the pass, and reads the layout_ that LayOut has just filled. Passes
 * therefore cannot overlap or nest on one renderer, and LayOut has to run before layout_ is read.
 */
#include "engine/uirender/WorldGraphicsRenderer.h"

#include <algorithm>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Frustum.h"
#include "engine/render/SceneQuads.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/WorldGraphics.h"
#include "engine/uirender/FontLibrary.h"
#include "engine/uirender/UIRenderer.h"

namespace engine {
namespace {

// World bounds of a rectangle in an object's XY plane.
Bounds PlaneBounds(const Matrix4x4& toWorld, const Rect& r) {
  // Starts as a zero-sized box on one corner and grows over the other three. All four are needed
  // once the object is rotated: a square from -1 to 1 turned 45 degrees about Z has two opposite
  // corners at x = 0, and only the other two give the box its width of about 2.83.
  Bounds b(toWorld.MultiplyPoint3x4({r.xMin(), r.yMin(), 0.0f}), Vector3::Zero());
  b.Encapsulate(toWorld.MultiplyPoint3x4({r.xMin(), r.yMax(), 0.0f}));
  b.Encapsulate(toWorld.MultiplyPoint3x4({r.xMax(), r.yMax(), 0.0f}));
  b.Encapsulate(toWorld.MultiplyPoint3x4({r.xMax(), r.yMin(), 0.0f}));
  return b;
}

// The sprite and text registries are not limited to one world, so the owner is compared first.
// Layer 5 tests bit 32 of the mask; the shift needs a layer from 0 to 31.
bool Seen(const Component& c, const World& world, std::uint32_t mask) {
  const GameObject& o = c.gameObject();
  return &o.world() == &world && (mask & (1u << o.layer())) != 0;
}

// The anchor's row with the alignment's column: TextLayout lines up lines and places the block
// by one anchor, so the block is laid out by this one and moved onto the anchor afterwards.
TextAnchor LayoutAnchor(TextAnchor anchor, TextAlignment alignment) {
  // Anchors are numbered three to a row, so integer division gives the row. Anchor 5 with
  // alignment 0 gives row 1 and the result 3: same row, first column.
  const int row = static_cast<int>(anchor) / 3;
  return static_cast<TextAnchor>(row * 3 + static_cast<int>(alignment));
}

}  // namespace

WorldGraphicsRenderer::WorldGraphicsRenderer(World& world, const Shader& uiShader, FontLibrary& fonts)
    : world_(world), fonts_(fonts), material_(uiShader, "World sprites (default)") {
  // Starting capacities only; larger scenes or longer texts grow them, and the storage is then
  // kept.
  entries_.reserve(256);
  mesh_.vertices.reserve(64);
  mesh_.indices.reserve(192);
  plain_.reserve(64);
  runs_.reserve(8);
  vertices_.reserve(256);
}

// Leaves SceneQuads before the members go, so no pass can call a destroyed source.
WorldGraphicsRenderer::~WorldGraphicsRenderer() { Detach(); }

void WorldGraphicsRenderer::Attach() {
  if (attached_) return;
  SceneQuads::Add(world_, *this);
  attached_ = true;
}

void WorldGraphicsRenderer::Detach() {
  if (!attached_) return;
  SceneQuads::Remove(*this);
  attached_ = false;
}

void WorldGraphicsRenderer::BuildQuads(const QuadTarget& target, QuadBatch& batch) {
  // Reset before the early return, so a target without a camera reports 0 and not the previous
  // pass's count.
  lastDrawn_ = 0;
  if (target.camera == nullptr) return;
  const Camera& camera = *target.camera;
  const std::uint32_t mask = camera.cullingMask();
  // A target of zero height falls back to a square aspect, which avoids dividing by zero.
  const float aspect = target.pixelRect.height > 0.0f ? target.pixelRect.width / target.pixelRect.height : 1.0f;
  // Projection times view yields planes in world space, so world bounds can be tested without a
  // further transform.
  frustum_ = Frustum::FromMatrix(camera.ProjectionMatrix(aspect) * camera.worldToCameraMatrix());
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();

  entries_.clear();
  const auto& sprites = WorldGraphics::Sprites();
  // Entries hold indices into this list, so the registry must not change between here and the
  // drawing loop below.
  for (std::uint32_t i = 0; i < sprites.size(); ++i) {
    const SpriteRenderer& s = *sprites[i];
    // The null test also protects DrawSprite, which dereferences the sprite. Writing the alpha
    // test as a negated comparison rejects NaN as well as zero and below.
    if (!Seen(s, world_, mask) || s.sprite() == nullptr || !(s.color().a > 0.0f)) continue;
    const Matrix4x4 toWorld = s.transform().localToWorldMatrix();
    if (!frustum_.Intersects(PlaneBounds(toWorld, s.localBounds()))) continue;
    // Depth is the distance along the view direction, not the straight-line distance: an eye at z
    // = -10 looking along +Z gives an object at z = 5 the depth 15, however far to the side it
    // lies.
    entries_.push_back({s.sortingOrder(), Vector3::Dot(toWorld.GetPosition() - eye, forward), i, false});
  }
  const auto& texts = WorldGraphics::Texts();
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    const TextMesh& t = *texts[i];
    if (!Seen(t, world_, mask) || t.text().empty() || !(t.color().a > 0.0f)) continue;
    // Culled once laid out, in DrawText.
    entries_.push_back({0, Vector3::Dot(t.transform().position() - eye, forward), i, true});
  }
  // std::sort is not stable, so the last two keys settle ties: sprites before texts, then registry
  // order. Without them, equal entries could swap places and flicker. Order 0 at depth 12 draws
  // before order 0 at depth 5, and order 1 at depth 20 draws after both.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // back to front
    if (a.text != b.text) return b.text;
    return a.index < b.index;
  });
  for (const Entry& e : entries_) {
    if (e.text) {
      DrawText(*texts[e.index], batch);
    } else {
      DrawSprite(*sprites[e.index], batch);
    }
  }
}

void WorldGraphicsRenderer::DrawSprite(const SpriteRenderer& sprite, QuadBatch& batch) {
  sprite.PopulateMesh(mesh_);
  const Material& material = sprite.material() != nullptr ? *sprite.material() : material_;
  Emit(mesh_, sprite.transform().localToWorldMatrix(), material, UIRenderer::FindTexture(sprite.sprite()->texture),
       batch);
  ++lastDrawn_;
}

void WorldGraphicsRenderer::DrawText(const TextMesh& text, QuadBatch& batch) {
  // Layout comes before culling because the block's size is unknown until the glyphs are placed.
  // The returned matrix and blockRect belong together: both refer to this layout.
  const Matrix4x4 toWorld = LayOut(text);
  if (!frustum_.Intersects(PlaneBounds(toWorld, layout_.blockRect()))) return;
  const FontFamily& family = fonts_.Get(text.font());
  // Regular and bold glyphs live in different textures, so they go out as two meshes. Emit drops
  // an empty one, and the text still counts once in lastDrawn_.
  Emit(layout_.mesh(TextLayout::kRegular), toWorld, material_, &family.regular().texture(), batch);
  Emit(layout_.mesh(TextLayout::kBold), toWorld, material_, &family.bold().texture(), batch);
  ++lastDrawn_;
}

Matrix4x4 WorldGraphicsRenderer::LayOut(const TextMesh& text) {
  const FontFamily& family = fonts_.Get(text.font());
  text.GetRuns(plain_, runs_);
  const int ownSize = static_cast<int>(family.regular().pixelHeight());
  for (TextRun& run : runs_) {
    // Sizes of zero or below take the regular face's pixel height, so with a 32 pixel face a run
    // of size 0 is laid out at 32. This must precede Build, which reads the runs.
    if (run.style.size <= 0) run.style.size = ownSize;
  }
  TextLayoutSettings settings;
  // With an empty rectangle and overflow both ways, the rectangle sets no limits on the text; the
  // block's real extent is read back from blockRect.
  settings.rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
  settings.alignment = LayoutAnchor(text.anchor(), text.alignment());
  settings.lineSpacing = text.lineSpacing();
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  layout_.Build(family, plain_, runs_, settings);
  const Rect& block = layout_.blockRect();
  // The anchor point in layout space: a block starting at x = 0 and 80 wide, with a factor of 0.5,
  // gives ax = 40.
  const float ax = block.xMin() + block.width * TextAnchorX(text.anchor());
  const float ay = block.yMin() + block.height * TextAnchorY(text.anchor());
  const float size = text.characterSize();
  // Applies right to left: anchor to the origin, scale, shift along Z, then the object's
  // transform. With ax = 40 and size 0.1, a glyph at x = 50 lands at local x = 1. The Z shift
  // comes after the scale, so characterSize does not multiply it.
  return text.transform().localToWorldMatrix() * Matrix4x4::Translate({0.0f, 0.0f, text.offsetZ()}) *
         Matrix4x4::Scale({size, size, size}) * Matrix4x4::Translate({-ax, -ay, 0.0f});
}

void WorldGraphicsRenderer::Emit(const UIMesh& mesh, const Matrix4x4& toWorld, const Material& material,
                                 const Texture* texture, QuadBatch& batch) {
  if (mesh.indices.empty()) return;
  // The scratch is overwritten by the next Emit, so the batch has to take what it needs during
  // AddTriangles. Vertices keep their order, which keeps the mesh's indices valid.
  vertices_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const UIVertex& v = mesh.vertices[i];
    vertices_[i] = {toWorld.MultiplyPoint3x4({v.position.x, v.position.y, 0.0f}), v.uv, Color32::From(v.color)};
  }
  batch.AddTriangles(material, texture, vertices_, mesh.indices);
}

}  // namespace engine
