#pragma once
// engine::QuadBatch — 2-D geometry with texture coordinates and colours (quads, or any
// triangles a UI graphic makes), drawn in the order added: the UI's draw order. Geometry with
// the same material, texture and clip rectangle in a row becomes one draw. Either winding
// shows: UI geometry is drawn without face culling.
//
// Positions are in the space of the pass that draws the batch: world space for a camera's
// quad sources (a canvas places its rectangles in front of its camera), pixels with the origin
// at the bottom left for screen overlays. The corners of a quad are given bottom-left,
// top-left, top-right, bottom-right. Sliced and filled images come as triangles from the UI's
// own geometry (AddTriangles).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Material;
class Texture;

struct QuadVertex {
  Vector3 position;
  Vector2 uv;
  Color32 color;
};

class QuadBatch {
 public:
  struct Run {
    const Material* material = nullptr;
    const Texture* texture = nullptr;  ///< replaces the material's "_BaseMap"; null keeps it
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;                         ///< target pixels, when clipped
  };

  QuadBatch() {
    vertices_.reserve(1024);
    indices_.reserve(1536);
    runs_.reserve(64);
  }

  /// Forgets all geometry; keeps the capacity.
  void Clear();
  /// Appends triangles: `indices` (three per triangle) refer to `vertices`, from 0.
  void AddTriangles(const Material& material, const Texture* texture, std::span<const QuadVertex> vertices,
                    std::span<const std::uint32_t> indices, const Rect* clip = nullptr);
  /// Appends one quad. `material` (and `texture`) must stay alive until the batch is drawn.
  void AddQuad(const Material& material, const Texture* texture, const QuadVertex (&corners)[4],
               const Rect* clip = nullptr);
  /// An axis-aligned rectangle in the XY plane at depth z with a UV rectangle and a colour.
  void AddRect(const Material& material, const Texture* texture, const Rect& rect, const Rect& uv, Color32 color,
               float z = 0.0f, const Rect* clip = nullptr);

  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  /// Three per triangle, into vertices().
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }
  std::uint32_t triangleCount() const { return static_cast<std::uint32_t>(indices_.size() / 3); }

 private:
  Run& RunFor(const Material& material, const Texture* texture, const Rect* clip);

  std::vector<QuadVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Run> runs_;
};

class Camera;

/// Where a quad source draws this time.
struct QuadTarget {
  const Camera* camera = nullptr;  ///< nullptr: a screen overlay, in pixels
  Rect pixelRect;                  ///< the pass's rectangle on its target, in pixels
};

/// Something that draws 2-D geometry: in the passes of the cameras it is added to (a canvas
/// drawn by a camera, Camera::AddQuadSource), or over everything on the screen (a screen
/// overlay canvas, ScreenOverlay::Add).
class QuadSource {
 public:
  virtual ~QuadSource() = default;
  /// Appends this frame's geometry for `target` to `batch`; called once per frame and pass.
  virtual void BuildQuads(const QuadTarget& target, QuadBatch& batch) = 0;
};

}  // namespace engine
