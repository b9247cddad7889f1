/*
 * Builds a small scene on an offscreen OpenGL context and reads back what was drawn. SetUp makes
 * the context first, as the device and renderer depend on it, then a world with one camera on a
 * black background. Tests add objects and materials, call RenderScreen and compare pixels with
 * Near.
 */
#include "tests/engine/render/GlFixture.h"

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace engine::test {

void GlFixture::SetUp() {
  std::string why;
  context = OffscreenGlContext::Create(&why);
  // The skip returns from SetUp at once, leaving the later members empty; TearDown still runs and
  // copes with that.
  if (context == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be made here: " << why;
  device = std::make_unique<GlRenderDevice>(GlRenderDevice::Options{});
  renderer = std::make_unique<SceneRenderer>(*device);
  shaders = std::make_unique<ShaderLibrary>(std::string(ORVANE_SOURCE_DIR) + "/content/Shaders");
  world = std::make_unique<World>();
  world->input().SetScreen(kSize, kSize, 96.0f);
  GameObject& c = world->CreateObject("camera");
  c.transform().SetPosition({0, 0, -5});
  camera = &c.AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::Black());
  cube = Primitives::Cube();
  quad = Primitives::Quad();
}

void GlFixture::TearDown() {
  // The world goes first because its renderers point at the materials, and the context last
  // because the device needs it.
  world.reset();
  materials.clear();
  renderer.reset();
  device.reset();
  shaders.reset();
  context.reset();
  RenderSettings::Reset();
  ShaderGlobals::Reset();
}

Material& GlFixture::MakeMaterial(const std::string& shader, const Color& color) {
  // Held by pointer, so the returned reference stays valid when the vector grows.
  materials.push_back(std::make_unique<Material>(shaders->Get(shader), shader));
  materials.back()->SetColor(color);
  return *materials.back();
}

GameObject& GlFixture::AddMeshObject(const std::string& name, Mesh& mesh, Material& material, const Vector3& position) {
  GameObject& o = world->CreateObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
  o.AddComponent<MeshRenderer>().SetSharedMaterial(&material);
  return o;
}

Bitmap GlFixture::RenderScreen() {
  renderer->Render(*world);
  return device->ReadPixels(nullptr);
}

// The tolerance is inclusive, and alpha is not compared.
bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace engine::test
