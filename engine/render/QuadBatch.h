#pragma once
// engine::QuadBatch — 2-D quads with texture coordinates and colours, drawn in the order added
// (the UI's draw order). Quads with the same material, texture and clip rectangle in a row
// become one draw.
//
// Positions are in world space (a canvas places its rectangles in front of its camera); the
// corners of a quad are given bottom-left, top-left, top-right, bottom-right as the camera
// sees them. Helpers build the usual UI shapes: plain, nine-sliced and filled rectangles.

#include <cstdint>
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

/// Borders of a nine-sliced image, in pixels of the texture and in units of the rectangle.
struct SliceBorders {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
};

enum class FillMethod : std::uint8_t { Horizontal, Vertical };
enum class FillOrigin : std::uint8_t { Start, End };  ///< left/bottom or right/top

class QuadBatch {
 public:
  struct Run {
    const Material* material = nullptr;
    const Texture* texture = nullptr;  ///< replaces the material's "_BaseMap"; null keeps it
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool clipped = false;
    Rect clip;                         ///< target pixels, when clipped
  };

  QuadBatch() { vertices_.reserve(1024); runs_.reserve(64); }

  /// Forgets every quad; keeps the capacity.
  void Clear();
  /// Appends one quad. `material` (and `texture`) must stay alive until the batch is drawn.
  void AddQuad(const Material& material, const Texture* texture, const QuadVertex (&corners)[4],
               const Rect* clip = nullptr);
  /// An axis-aligned rectangle in the XY plane at depth z with a UV rectangle and a colour.
  void AddRect(const Material& material, const Texture* texture, const Rect& rect, const Rect& uv, Color32 color,
               float z = 0.0f, const Rect* clip = nullptr);
  /// A nine-sliced rectangle: corners keep their size (`borders` in rectangle units), edges
  /// and centre stretch; `uvBorders` are the same borders as fractions of the UV rectangle.
  void AddSliced(const Material& material, const Texture* texture, const Rect& rect, const Rect& uv,
                 const SliceBorders& borders, const SliceBorders& uvBorders, Color32 color, float z = 0.0f,
                 const Rect* clip = nullptr);
  /// The part `amount` (0..1) of a rectangle along `method` from `origin`, its UVs cut alike:
  /// a progress bar.
  void AddFilled(const Material& material, const Texture* texture, const Rect& rect, const Rect& uv, float amount,
                 FillMethod method, FillOrigin origin, Color32 color, float z = 0.0f, const Rect* clip = nullptr);

  /// Four vertices per quad.
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }
  std::uint32_t quadCount() const { return static_cast<std::uint32_t>(vertices_.size() / 4); }

 private:
  std::vector<QuadVertex> vertices_;
  std::vector<Run> runs_;
};

/// Something that draws 2-D quads in the passes of the cameras it is added to (the UI canvas;
/// see Camera::AddQuadSource).
class QuadSource {
 public:
  virtual ~QuadSource() = default;
  /// Appends this frame's quads for `camera` to `batch`; called once per frame and camera.
  virtual void BuildQuads(const class Camera& camera, QuadBatch& batch) = 0;
};

}  // namespace engine
