#pragma once
// engine::UIRenderer — draws the canvases of one world: every frame it lists their graphics
// (UIGraphicList: laid out, back to front by sorting order and hierarchy, with the canvas
// groups' alpha) and turns each into triangles of the render module's quad batches.
//
// Where each canvas draws:
//   ScreenSpaceOverlay  over everything, in screen pixels (through ScreenOverlay)
//   ScreenSpaceCamera   in its world camera's pass, on a plane `planeDistance` in front of the
//                       camera that the canvas's pixel rectangle exactly fills; depth-tested
//                       against the scene like any transparent object. Without a world camera
//                       it draws as an overlay.
// The renderer adds itself to the screen overlay and to the cameras its canvases name, and
// follows changes at each frame's AfterUpdate phase (and when it draws).
//
// What each graphic draws:
//   Image      its simple, sliced or filled geometry with its sprite's texture, found by the
//              sprite's texture name through the texture lookup; no lookup or an unknown name
//              draws the UI material's own texture (white), which is what a plain white sprite is
//   RawImage   its texture through its UV rectangle
//   Text       glyphs laid out by TextLayout with the font its `font` names in the FontLibrary
//              (bold runs with the family's bold face)
//   others     their own PopulateMesh, untextured
// in the graphic's material, else the default one of the UI shader, tinted by the graphic's
// colour with the groups' alpha multiplied in. Graphics whose alpha comes to 0, or whose bounds
// miss the canvas, are skipped.
//
// Steady state allocates nothing: the graphic list, meshes, text layout and vertex scratch keep
// their storage from frame to frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/ui/UIGraphicList.h"
#include "engine/ui/UIMesh.h"
#include "engine/uirender/TextLayout.h"

namespace engine {

class Camera;
class Canvas;
class FontLibrary;
class Shader;
class Texture;
class World;
struct UIGraphicEntry;

class UIRenderer final : public QuadSource {
 public:
  /// Finds a texture by its name in the resource store; nullptr when there is none.
  using TextureLookup = std::function<const Texture*(std::string_view name)>;

  /// Draws `world`'s canvases with `uiShader` (content's "UI") and `fonts`, which must outlive
  /// the renderer. It draws nothing until Attach.
  UIRenderer(World& world, const Shader& uiShader, FontLibrary& fonts);
  /// As above with the content's own "Shaders/UI" and "Fonts/fonts.yaml" under
  /// `contentDirectory`, owned by the renderer; std::runtime_error naming the file when one is
  /// missing or bad.
  UIRenderer(World& world, const std::filesystem::path& contentDirectory);
  /// Detaches. The world must still be alive.
  ~UIRenderer() override;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  /// Starts drawing the world's canvases every frame (whoever renders the world: a scene
  /// renderer attached to it, or Render calls). Attaching twice has no effect.
  void Attach();
  /// Stops drawing and leaves the screen overlay and every camera.
  void Detach();
  bool attached() const { return systemId_ != 0; }

  /// Installs the function Images use to find their sprites' textures, for every UI renderer
  /// (the framework's sprite registry installs it); an empty function removes it.
  static void SetTextureLookup(TextureLookup lookup);
  /// The texture of this name through the installed lookup; nullptr without one.
  static const Texture* FindTexture(std::string_view name);

  /// The material of graphics that name none.
  const Material& defaultMaterial() const { return material_; }
  FontLibrary& fonts() { return *fonts_; }
  /// The graphics as of the last draw.
  const UIGraphicList& graphics() const { return list_; }

  void BuildQuads(const QuadTarget& target, QuadBatch& batch) override;

 private:
  struct Owned;

  /// Adds this renderer to the overlay and to the cameras of `canvases` and leaves the others;
  /// never touches `inUse`'s list, which the scene renderer may be walking.
  void Sync(const Camera* inUse, const std::vector<Canvas*>& canvases);
  void DrawEntry(const UIGraphicEntry& entry, const Matrix4x4& toTarget, QuadBatch& batch);
  void Emit(const UIMesh& mesh, const Matrix4x4& toTarget, const Material& material, const Texture* texture,
            QuadBatch& batch);
  /// Canvas pixels to the world space of `camera`'s pass: the plane in front of it.
  static Matrix4x4 CameraPlane(const Canvas& canvas, const Camera& camera, const Rect& viewport);

  World& world_;
  std::unique_ptr<Owned> owned_;
  FontLibrary* fonts_ = nullptr;
  Material material_;
  std::uint32_t systemId_ = 0;

  UIGraphicList list_;
  std::int64_t builtFrame_ = -1;
  std::vector<const Camera*> served_;      // targets drawn since the list was built (nullptr: overlay)
  std::vector<Camera*> cameras_;           // cameras this renderer is a quad source of
  std::vector<Camera*> wanted_;            // scratch for Sync
  std::vector<Canvas*> rootCanvases_;      // scratch for Sync
  bool inOverlay_ = false;

  UIMesh mesh_;
  TextLayout layout_;
  std::string plain_;
  std::vector<TextRun> runs_;
  std::vector<QuadVertex> vertices_;
};

}  // namespace engine
