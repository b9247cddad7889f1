// Meshes, textures and render targets on the GL device.
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/GpuResource.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

// The interleaved vertex of a mesh; locations as the shaders declare them.
struct MeshVertex {
  // Position, normal and uv fill bytes 0 to 31, colour 32 to 35, bone indices 36 to 39 and weights
  // 40 to 55. UseMesh passes these offsets to GL, so a field added here needs an attribute there
  // as well.
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
  // Indices into the bones, one byte each, so a mesh can address bones 0 to 255 at most.
  std::uint8_t bones[4];
  float weights[4];
};
// 12 + 12 + 8 + 4 + 4 + 16 bytes: padding slipped in by a new field would stop the build here.
static_assert(sizeof(MeshVertex) == 56);

// Makes a 1x1 texture that the caller owns and leaves it bound. The filters have to be set because
// GL's default minification filter expects mipmaps, and a texture with level 0 alone would then be
// incomplete and sample as black.
GLuint SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  const std::uint8_t pixel[4] = {r, g, b, a};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

// Works on whatever texture is bound to GL_TEXTURE_2D, so the caller binds first. Pass `mipmaps`
// as true only when the whole chain exists: UseTexture generates one, while UseTarget has level 0
// alone and a mipmap filter would leave it incomplete.
void ApplySampling(const Texture& t, bool mipmaps) {
  const bool point = t.filterMode() == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

namespace {

// Four hex digits cover the usual codes, so GL_INVALID_OPERATION reads 0x0502.
[[noreturn]] void ThrowGlError(GLenum e, const std::string& what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", e);
  throw std::runtime_error(std::string("OpenGL error ") + code + " in " + what);
}

}  // namespace

// GL keeps an error until it is asked for, so what is thrown here may stem from any call since the
// previous check, not just from the step named by `what`.
void CheckGl(const char* what) {
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) ThrowGlError(e, what);
}

// The message is joined only after an error was found, which keeps the normal path free of that
// string work.
void CheckGl(const char* what, const std::string& name) {
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) ThrowGlError(e, std::string(what) + " " + name);
}

namespace {

// Makes a square depth texture for shadow lookups and leaves it bound. With null `pixels` the
// storage is allocated but its content is undefined until something is drawn into it.
GLuint DepthTexture(int size, const float* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map: nothing casts
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  // Sampling through a shadow sampler now yields the result of a comparison instead of the depth.
  // With 0.6 stored, a reference of 0.4 passes and gives 1, while 0.7 fails and gives 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return t;
}

}  // namespace

// Built on first need, with `shadowFbo` as the sign that it exists. The call that builds it leaves
// the shadow framebuffer bound, later calls change no binding, so callers bind the framebuffer
// they want themselves.
void GlRenderDevice::Impl::EnsureShadowMap() {
  if (shadowFbo != 0) return;
  shadowMap = DepthTexture(kShadowMapSize, nullptr);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  // There is no colour attachment, and GL 3.3 counts a framebuffer as incomplete while its draw or
  // read buffer names a missing one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("The shadow map's framebuffer is incomplete");
  }
  CheckGl("creating the shadow map");
}

void GlRenderDevice::Impl::CreateShared() {
  const float far = 1.0f;
  // A single texel at the far depth: every reference up to 1.0 passes the comparison, so sampling
  // this map gives full light without a shadow pass.
  noShadowMap = DepthTexture(1, &far);
  // UseTexture also hands this one out for a null texture.
  white = SolidTexture(255, 255, 255, 255);
  black = SolidTexture(0, 0, 0, 255);
  grey = SolidTexture(128, 128, 128, 255);
  bump = SolidTexture(128, 128, 255, 255);
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &dynamicVbo);
  glGenBuffers(1, &dynamicIbo);
  glGenVertexArrays(1, &skyVao);

  // Dynamic geometry: position, uv and colour; every other input takes a constant value.
  glGenVertexArrays(1, &dynamicVao);
  // The vertex array records the index buffer bound while it is active, and each attribute pointer
  // records the array buffer bound at that moment. Both binds therefore come after this line and
  // before the pointers. The buffers are still empty, and later uploads can replace their storage
  // without repeating this setup.
  glBindVertexArray(dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
  const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
  // Locations 0, 2 and 3 are the ones UseMesh gives to position, uv and colour, so the same shader
  // inputs serve both kinds of geometry.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
  glBindVertexArray(0);
  CheckGl("creating the device's shared objects");
}

// The context must still be current here, as the GL names are deleted directly.
GlRenderDevice::Impl::~Impl() {
  for (GlSlot& s : slots) {
    if (s.kind == GlSlot::Kind::Free) continue;
    // A mesh or texture may outlive the device. Clearing its link leaves it without a pointer to a
    // destroyed device, and makes SlotFor on another device give it a new slot and upload it
    // again.
    if (s.owner != nullptr) {
      s.owner->device = nullptr;
      s.owner->handle = 0;
      s.owner->uploadedVersion = 0;
    }
    Free(s);
  }
  const GLuint textures[] = {white, black, grey, bump, shadowMap, noShadowMap};
  // GL ignores the name 0, so a shadow map that was never built needs no test.
  glDeleteTextures(6, textures);
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
  const GLuint buffers[] = {instanceBuffer, dynamicVbo, dynamicIbo};
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &dynamicVao);
  glDeleteVertexArrays(1, &skyVao);
  if (screenFbo != 0) {
    glDeleteFramebuffers(1, &screenFbo);
    glDeleteTextures(1, &screenColor);
    glDeleteRenderbuffers(1, &screenDepth);
  }
}

// Deletes what the slot holds, whatever its kind. It does not put the handle on the free list;
// ReleaseResource does that.
void GlRenderDevice::Impl::Free(GlSlot& s) {
  if (s.vao != 0) glDeleteVertexArrays(1, &s.vao);
  if (s.vbo != 0) glDeleteBuffers(1, &s.vbo);
  if (s.ibo != 0) glDeleteBuffers(1, &s.ibo);
  if (s.texture != 0) glDeleteTextures(1, &s.texture);
  if (s.framebuffer != 0) glDeleteFramebuffers(1, &s.framebuffer);
  if (s.depth != 0) glDeleteRenderbuffers(1, &s.depth);
  for (const GlProgram& p : s.programs) glDeleteProgram(p.program);
  // GL may give a deleted program's name to a new one. Forgetting it here keeps the newcomer from
  // being mistaken for the program already in use.
  if (currentProgram != 0) {
    for (const GlProgram& p : s.programs) {
      if (p.program == currentProgram) currentProgram = 0;
    }
  }
  // Resets the names to zero, which the Use methods read as "create the objects first".
  s = GlSlot();
}

// Handles count from 1 so that 0 can mean none: handle 3 is slots[2].
void GlRenderDevice::ReleaseResource(std::uint32_t handle) {
  if (handle == 0 || handle > impl_->slots.size()) return;
  GlSlot& s = impl_->slots[handle - 1];
  // A second release of one handle ends here. Listing it twice in `freeSlots` would later give two
  // resources the same slot.
  if (s.kind == GlSlot::Kind::Free) return;
  impl_->Free(s);
  impl_->freeSlots.push_back(handle);
}

// Finds the slot of a resource or assigns one, and returns its handle through `handle`. The link
// is checked from both sides, since a slot may have passed to another owner while an old handle
// still points at it. The const cast is there because meshes and textures arrive as const, yet
// their upload bookkeeping changes.
GlSlot& GlRenderDevice::Impl::SlotFor(const GpuResource& gpuConst, GlSlot::Kind kind, std::uint32_t& handle) {
  auto& gpu = const_cast<GpuResource&>(gpuConst);
  if (gpu.device == self && gpu.handle != 0 && gpu.handle <= slots.size() &&
      slots[gpu.handle - 1].owner == &gpu && slots[gpu.handle - 1].kind == kind) {
    handle = gpu.handle;
    return slots[gpu.handle - 1];
  }
  gpu.Release();  // held by another device, or stale
  // The handle released last is reused first. With none free and three slots in use, the list
  // grows to four and the handle is 4.
  if (!freeSlots.empty()) {
    handle = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slots.emplace_back();
    handle = static_cast<std::uint32_t>(slots.size());
  }
  GlSlot& s = slots[handle - 1];
  s.kind = kind;
  s.owner = &gpu;
  gpu.device = self;
  gpu.handle = handle;
  gpu.uploadedVersion = 0;
  return s;
}

GlSlot& GlRenderDevice::Impl::UseMesh(const Mesh& mesh) {
  std::uint32_t handle = 0;
  GlSlot& s = SlotFor(mesh.gpu, GlSlot::Kind::Mesh, handle);
  // The test for an existing vertex array makes a fresh slot upload even if the mesh's version
  // happens to equal the reset value 0.
  if (s.vao != 0 && mesh.gpu.uploadedVersion == mesh.version()) return s;
  mesh.Validate();
  ++stats.uploads;
  if (s.vao == 0) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
  }
  const std::size_t n = mesh.vertices().size();
  // Kept between uploads so that meshes rebuilt every frame do not allocate.
  scratch.resize(n * sizeof(MeshVertex));
  auto* vertices = reinterpret_cast<MeshVertex*>(scratch.data());
  for (std::size_t i = 0; i < n; ++i) {
    MeshVertex& v = vertices[i];
    const Vector3& p = mesh.vertices()[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    // Each optional stream is either empty, and gets a default for every vertex, or is indexed by
    // vertex number and so needs an entry for each one.
    const Vector3 normal = mesh.normals().empty() ? Vector3(0, 0, -1) : mesh.normals()[i];
    v.normal[0] = normal.x;
    v.normal[1] = normal.y;
    v.normal[2] = normal.z;
    const Vector2 uv = mesh.uv().empty() ? Vector2() : mesh.uv()[i];
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const Color32 c = mesh.colors().empty() ? Color32{255, 255, 255, 255} : mesh.colors()[i];
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
    const BoneWeight w = mesh.boneWeights().empty() ? BoneWeight() : mesh.boneWeights()[i];
    for (int k = 0; k < 4; ++k) {
      v.bones[k] = w.bones[static_cast<std::size_t>(k)];
      v.weights[k] = w.weights[static_cast<std::size_t>(k)];
    }
  }
  const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Bound before the index buffer, because that binding is stored in the vertex array. On a
  // repeated upload the names stay the same and only the storage is replaced.
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), vertices, usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), usage);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(4);
  // Not normalised, so bone 7 arrives as 7.0 and can serve as an index.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(MeshVertex, bones)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, weights)));
  // Per-instance inputs; their offsets are set for each draw.
  for (GLuint loc : {6u, 7u, 8u, 10u, 11u, 12u, 13u}) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // Unbinding keeps a later index buffer bind from changing this mesh's vertex array.
  glBindVertexArray(0);
  s.vertexCount = static_cast<std::uint32_t>(n);
  s.name = mesh.name();
  mesh.gpu.uploadedVersion = mesh.version();
  CheckGl("uploading mesh", mesh.name());
  return s;
}

// Returns a GL name and promises no binding: an upload leaves the texture bound on the active
// unit, a hit binds nothing. Anything that is not a RenderTexture is taken to be a Texture2D
// without a check.
GLuint GlRenderDevice::Impl::UseTexture(const Texture* texture) {
  if (texture == nullptr) return white;
  if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) return UseTarget(*target).texture;
  const auto& t = static_cast<const Texture2D&>(*texture);
  std::uint32_t handle = 0;
  GlSlot& s = SlotFor(t.gpu, GlSlot::Kind::Texture, handle);
  if (s.texture != 0 && t.gpu.uploadedVersion == t.version()) return s.texture;
  ++stats.uploads;
  if (s.texture == 0) glGenTextures(1, &s.texture);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  // The smaller levels are derived from level 0, so they have to be rebuilt after each upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  ApplySampling(t, true);
  s.width = t.width();
  s.height = t.height();
  s.name = t.name();
  t.gpu.uploadedVersion = t.version();
  CheckGl("uploading texture", t.name());
  return s.texture;
}

// Creates or resizes the target when its version changed. The storage is then allocated anew, so
// earlier content is lost and the new content is undefined until drawn.
GlSlot& GlRenderDevice::Impl::UseTarget(const RenderTexture& target) {
  std::uint32_t handle = 0;
  GlSlot& s = SlotFor(target.gpu, GlSlot::Kind::RenderTarget, handle);
  if (s.framebuffer != 0 && target.gpu.uploadedVersion == target.version()) return s;
  GLint bound = 0;  // a target may first be made while a pass draws elsewhere
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (s.framebuffer == 0) {
    glGenFramebuffers(1, &s.framebuffer);
    glGenTextures(1, &s.texture);
  }
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(target, false);
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture, 0);
  if (target.hasDepth()) {
    if (s.depth == 0) glGenRenderbuffers(1, &s.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("Render texture " + target.name() + " cannot be drawn into (incomplete framebuffer)");
  }
  // Gives the interrupted pass its framebuffer back; otherwise its next draws would land in this
  // target.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  s.width = target.width();
  s.height = target.height();
  s.name = target.name();
  target.gpu.uploadedVersion = target.version();
  CheckGl("creating render texture", target.name());
  return s;
}

// Does nothing for a window, whose framebuffer belongs to the context. Off screen, a change from
// 1280x720 to 1920x1080 keeps the three GL names and reallocates their storage. The new
// framebuffer stays bound after that, whereas a call with an unchanged size touches no binding.
void GlRenderDevice::Impl::EnsureScreen(int width, int height) {
  if (options.useDefaultFramebuffer || (screenFbo != 0 && width == screenWidth && height == screenHeight)) return;
  if (screenFbo == 0) {
    glGenFramebuffers(1, &screenFbo);
    glGenTextures(1, &screenColor);
    glGenRenderbuffers(1, &screenDepth);
  }
  glBindTexture(GL_TEXTURE_2D, screenColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("The off-screen screen of " + std::to_string(width) + "x" + std::to_string(height) +
                             " cannot be created");
  }
  screenWidth = width;
  screenHeight = height;
  CheckGl("creating the off-screen screen");
}

}  // namespace engine
