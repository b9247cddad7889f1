#pragma once
// engine::WorldGraphicsRenderer — draws a world's sprite renderers and text meshes (world-space
// sprites and labels, not on a canvas) in the pass of every camera whose culling mask has their
// layer, after the scene's renderers, depth-tested against them (SceneQuads).
//
// Within a pass they draw by sorting order (higher on top; text meshes count as 0), then back to
// front along the camera's forward axis. Those whose bounds miss the camera's view volume, whose
// colour is fully transparent, or that have no sprite or no text, are skipped.
//
//   SpriteRenderer  its simple or sliced geometry (SpriteRenderer::PopulateMesh) in the object's
//                   XY plane, with the sprite's texture found through UIRenderer::FindTexture
//                   (an unknown name draws the material's own white texture)
//   TextMesh        the glyphs laid out by TextLayout in the object's XY plane, `characterSize`
//                   world units per point, the text block's `anchor` point on the origin (moved
//                   `offsetZ` along the object's Z axis), lines lined up by `alignment`; font
//                   size 0 is the face's own size
// in the renderer's material or, without one, the UI shader's default material, tinted by the
// renderer's colour.
//
// Steady state allocates nothing: the lists, meshes and text layout keep their storage.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIMesh.h"
#include "engine/uirender/TextLayout.h"

namespace engine {

class FontLibrary;
class Shader;
class SpriteRenderer;
class TextMesh;
class World;

class WorldGraphicsRenderer final : public QuadSource {
 public:
  /// `uiShader` (content's "UI") and `fonts` must outlive the renderer. Draws nothing until
  /// Attach.
  WorldGraphicsRenderer(World& world, const Shader& uiShader, FontLibrary& fonts);
  ~WorldGraphicsRenderer() override;
  WorldGraphicsRenderer(const WorldGraphicsRenderer&) = delete;
  WorldGraphicsRenderer& operator=(const WorldGraphicsRenderer&) = delete;

  /// Starts drawing in the world's camera passes. Attaching twice has no effect.
  void Attach();
  void Detach();
  bool attached() const { return attached_; }

  /// The material of sprites that name none, and of every text mesh.
  const Material& defaultMaterial() const { return material_; }
  /// How many sprites and texts the last pass drew.
  std::uint32_t lastDrawn() const { return lastDrawn_; }

  void BuildQuads(const QuadTarget& target, QuadBatch& batch) override;

 private:
  struct Entry {
    int order = 0;
    float depth = 0.0f;
    std::uint32_t index = 0;  // into the registry's sprite or text list
    bool text = false;
  };

  void DrawSprite(const SpriteRenderer& sprite, QuadBatch& batch);
  void DrawText(const TextMesh& text, QuadBatch& batch);
  /// Lays out `text` and returns the matrix from layout space to world space.
  Matrix4x4 LayOut(const TextMesh& text);
  void Emit(const UIMesh& mesh, const Matrix4x4& toWorld, const Material& material, const Texture* texture,
            QuadBatch& batch);

  World& world_;
  FontLibrary& fonts_;
  Material material_;
  bool attached_ = false;
  std::uint32_t lastDrawn_ = 0;

  Frustum frustum_;  // of the pass being drawn
  std::vector<Entry> entries_;
  UIMesh mesh_;
  TextLayout layout_;
  std::string plain_;
  std::vector<TextRun> runs_;
  std::vector<QuadVertex> vertices_;
};

}  // namespace engine
