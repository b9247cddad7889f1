#pragma once
// The GL device's internals: its resource table and cached state. Seen only by the gl/ .cpp
// files.

#include <epoxy/gl.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlRenderDevice.h"

namespace engine {

class Mesh;
class Shader;
class Texture;
class GpuResource;

/// The uniforms every program may use; -1 where a program lacks one.
struct GlBuiltins {
  GLint matrixVP = -1, matrixV = -1, matrixP = -1, invVP = -1, cameraPos = -1;
  GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientEquator = -1, ambientGround = -1;
  GLint fogColor = -1, fogParams = -1, time = -1, screen = -1, bones = -1;
  GLint shadowMatrix = -1, shadowParams = -1;
};

struct GlProgram {
  std::uint32_t variant = 0;
  GLuint program = 0;
  GlBuiltins builtins;
  std::vector<GLint> locations;  // per shader property
  std::vector<GLint> units;      // texture unit per property, -1 for non-textures
  std::uint64_t passSerial = 0;  // builtins were set for this pass
};

struct GlSlot {
  enum class Kind : std::uint8_t { Free, Mesh, Texture, RenderTarget, Shader };
  Kind kind = Kind::Free;
  GpuResource* owner = nullptr;
  // Meshes.
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint32_t vertexCount = 0;
  // Textures and render targets.
  GLuint texture = 0, framebuffer = 0, depth = 0;
  int width = 0, height = 0;
  // Shaders: one program per keyword variant used so far.
  std::vector<GlProgram> programs;
  std::string name;
};

struct GlRenderDevice::Impl {
  RenderDevice* self = nullptr;
  Options options;
  std::vector<std::uint8_t> scratch;  // mesh vertices on their way to the GPU
  std::deque<GlSlot> slots;  // handle = index + 1; a deque so references stay valid
  std::vector<std::uint32_t> freeSlots;
  RenderStats stats;
  std::uint64_t passSerial = 0;

  GLuint instanceBuffer = 0, dynamicVbo = 0, dynamicIbo = 0, dynamicVao = 0, skyVao = 0;
  std::size_t instanceCapacity = 0, vertexCapacity = 0, indexCapacity = 0;
  GLuint white = 0, black = 0, grey = 0, bump = 0;
  // The shadow map (a depth texture the caster pass renders into) and a 1x1 one that reads
  // "lit everywhere" for frames without shadows. Receivers sample it on kShadowUnit.
  static constexpr int kShadowMapSize = 2048;
  static constexpr GLint kShadowUnit = 15;
  GLuint shadowFbo = 0, shadowMap = 0, noShadowMap = 0;
  // The off-screen screen target.
  GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
  int screenWidth = 0, screenHeight = 0;

  // Cached GL state.
  GLuint currentProgram = 0;
  const void* lastMaterial = nullptr;  // the values last uploaded: material, overrides, texture
  const void* lastOverrides = nullptr;
  const void* lastMainTexture = nullptr;
  GLuint lastValuesProgram = 0;
  int blend = -1, cull = -1, depthWrite = -1, depthTest = -1, scissor = -1;

  ~Impl();

  // Resources (GlResources.cpp).
  GlSlot& SlotFor(const GpuResource& gpu, GlSlot::Kind kind, std::uint32_t& handle);
  GlSlot& UseMesh(const Mesh& mesh);
  GLuint UseTexture(const Texture* texture);
  GlSlot& UseTarget(const RenderTexture& target);
  void EnsureScreen(int width, int height);
  void Free(GlSlot& slot);
  void CreateShared();
  void EnsureShadowMap();

  // Programs (GlPrograms.cpp).
  GlProgram& UseProgram(const Shader& shader, std::uint32_t variant);

  // State helpers.
  void SetBlend(int mode);
  void SetCull(int mode);
  void SetDepth(bool test, bool write);
  void SetScissor(bool on);
  void Draw(const RenderFrame& frame, const DrawCommand& draw);
  void DrawShadowPass(const RenderFrame& frame, const RenderPass& pass);
};

/// Throws std::runtime_error naming `what` when GL reports an error.
void CheckGl(const char* what);
/// The same naming `what` and then `name` ("uploading mesh" and the mesh's name); the message is
/// put together only on an error, so uploads done every frame (a rebuilt mesh) allocate nothing.
void CheckGl(const char* what, const std::string& name);

}  // namespace engine
