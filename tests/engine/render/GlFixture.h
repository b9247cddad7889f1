#pragma once
// A small scene rendered off screen: an EGL context, the GL device, the content shaders, a
// world whose screen is kSize x kSize pixels, and a camera at (0, 0, -5) looking along +Z.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"

namespace engine::test {

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override;
  void TearDown() override;

  /// A material of a content shader, kept alive by the fixture.
  Material& MakeMaterial(const std::string& shader, const Color& color);
  /// An object with a mesh filter and renderer drawing `mesh` with `material`.
  GameObject& AddMeshObject(const std::string& name, Mesh& mesh, Material& material, const Vector3& position);
  /// Renders one frame and reads the screen back.
  Bitmap RenderScreen();

  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  Mesh cube;
  Mesh quad;
  std::vector<std::unique_ptr<Material>> materials;
};

/// Whether two colours differ by at most `tolerance` on every channel but alpha.
bool Near(Color32 a, Color32 b, int tolerance = 8);
std::string Show(Color32 c);

}  // namespace engine::test
