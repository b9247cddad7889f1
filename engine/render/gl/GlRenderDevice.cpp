/*
 * Replays a recorded frame on OpenGL. Submit uploads the instance, vertex and index streams once,
 * then runs the passes in order, and each draw finds its place in the streams by offset. For a
 * draw it selects the program, sends the pass-wide uniforms if that program has not had them in
 * this pass, and leaves material values, fixed state and the draw call to Draw. Impl remembers the
 * GL state last set to skip repeated calls, so code that changes such state must go through its
 * helpers or update the cache. ReadPixels returns what earlier passes left in a target.
 */
#include "engine/render/gl/GlRenderDevice.h"

#include <stdexcept>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

// The one property whose texture a draw can replace with its own mainTexture.
const ShaderPropertyId kBaseMap = ShaderProperty::ToId("_BaseMap");

// Sent as four components with w = 0, so the shader has to declare a vec4 even for positions and
// directions.
void Uniform(GLint loc, const Vector3& v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, 0.0f);
}
void Uniform(GLint loc, const Color& c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
void Uniform(GLint loc, const Vector4& v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
}
// Passed without transposing, so GL reads the array as column-major.
void Uniform(GLint loc, const Matrix4x4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

}  // namespace

GlRenderDevice::GlRenderDevice(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  impl_->options = options;
  const int version = epoxy_gl_version();
  // epoxy reports 3.3 as 33, and 0 when there is no version to report. An OpenGL ES context is
  // refused whatever its number.
  if (version < 33 || epoxy_is_desktop_gl() == 0) {
    throw std::runtime_error("The renderer needs an OpenGL 3.3 core context; the current one offers " +
                             (version == 0 ? std::string("none") : std::to_string(version / 10) + "." + std::to_string(version % 10)));
  }
  impl_->CreateShared();
}

// Defined here because std::unique_ptr needs the complete Impl to destroy it, and the public
// header only declares it.
GlRenderDevice::~GlRenderDevice() = default;

std::string GlRenderDevice::description() const {
  // glGetString returns null when it fails, for example without a current context; "?" then stands
  // in.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version != nullptr ? version : "?") + " / " + (renderer != nullptr ? renderer : "?");
}

const RenderStats& GlRenderDevice::stats() const { return impl_->stats; }

void GlRenderDevice::Impl::SetBlend(int mode) {
  // The cached modes start at -1, which matches no real mode, so the first call always reaches GL.
  if (mode == blend) return;
  blend = mode;
  switch (static_cast<BlendMode>(mode)) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the colour scaled by its alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void GlRenderDevice::Impl::SetCull(int mode) {
  if (mode == cull) return;
  cull = mode;
  switch (static_cast<CullMode>(mode)) {
    case CullMode::Back:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    case CullMode::Front:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    case CullMode::Off: glDisable(GL_CULL_FACE); break;
  }
}

void GlRenderDevice::Impl::SetDepth(bool test, bool write) {
  if (static_cast<int>(test) != depthTest) {
    depthTest = test;
    if (test) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
  }
  // The mask is cached apart from the test because it also governs glClear, which ignores whether
  // the test is enabled.
  if (static_cast<int>(write) != depthWrite) {
    depthWrite = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
  }
}

void GlRenderDevice::Impl::SetScissor(bool on) {
  if (static_cast<int>(on) == scissor) return;
  scissor = on;
  if (on) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void GlRenderDevice::Submit(const RenderFrame& frame) {
  Impl& d = *impl_;
  d.stats = RenderStats();
  if (frame.screenWidth < 1 || frame.screenHeight < 1) {
    throw std::invalid_argument("A frame needs a screen size of at least 1x1, got " + std::to_string(frame.screenWidth) +
                                "x" + std::to_string(frame.screenHeight));
  }
  d.EnsureScreen(frame.screenWidth, frame.screenHeight);
  d.screenWidth = frame.screenWidth;
  d.screenHeight = frame.screenHeight;

  // One stream each for the frame's instances, vertices and indices.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
  // Giving the buffer a new store each frame lets the driver keep the old one for draws still in
  // flight, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instances.size() * sizeof(InstanceData)),
               frame.instances.empty() ? nullptr : frame.instances.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, d.dynamicVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(DynamicVertex)),
               frame.vertices.empty() ? nullptr : frame.vertices.data(), GL_STREAM_DRAW);
  // Indices are filled through GL_ARRAY_BUFFER because the element array binding belongs to a
  // vertex array object, and this upload should not alter one.
  glBindBuffer(GL_ARRAY_BUFFER, d.dynamicIbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * sizeof(std::uint32_t)),
               frame.indices.empty() ? nullptr : frame.indices.data(), GL_STREAM_DRAW);

  glFrontFace(GL_CW);  // clockwise fronts in the left-handed world survive the projection
  const GLuint screen = d.options.useDefaultFramebuffer ? 0 : d.screenFbo;
  bool screenDrawn = false;
  bool shadowBound = false;
  for (const RenderPass& pass : frame.passes) {
    // A new serial makes the builtins of every program out of date at once, without visiting the
    // programs.
    ++d.passSerial;
    ++d.stats.passes;
    // Makes the first draw of the pass send its material values again. The cache compares
    // addresses only, so this is also how a material edited between frames is noticed.
    d.lastMaterial = nullptr;
    // Passes run in list order, so a caster pass has to come before the passes that sample its
    // map.
    if (pass.shadowCaster) {
      d.DrawShadowPass(frame, pass);
      continue;
    }
    // Once per frame is enough because this unit is kept apart from the material textures. Waiting
    // for the first ordinary pass lets a caster pass ahead of it set up the map first.
    if (!shadowBound) {
      // Receivers read the map the caster pass filled, or the one that is lit everywhere.
      shadowBound = true;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(Impl::kShadowUnit));
      glBindTexture(GL_TEXTURE_2D, frame.lighting.shadows ? d.shadowMap : d.noShadowMap);
    }
    GLuint fbo = screen;
    if (pass.target != nullptr) {
      fbo = d.UseTarget(*pass.target).framebuffer;
    } else {
      screenDrawn = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const auto x = static_cast<GLint>(pass.viewport.x), y = static_cast<GLint>(pass.viewport.y);
    const auto w = static_cast<GLsizei>(pass.viewport.width), h = static_cast<GLsizei>(pass.viewport.height);
    glViewport(x, y, w, h);
    if (pass.clearColor || pass.clearDepth) {
      // glClear ignores the viewport but obeys the scissor, so a camera that covers half the
      // screen clears only its half.
      d.SetScissor(true);
      glScissor(x, y, w, h);
      GLbitfield bits = 0;
      if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      if (pass.clearDepth) {
        // glClear leaves depth alone while the depth mask is off, as a transparent draw may have
        // left it. The test keeps its setting.
        d.SetDepth(d.depthTest == 1, true);
        bits |= GL_DEPTH_BUFFER_BIT;
      }
      glClear(bits);
    }
    d.SetScissor(false);
    for (std::uint32_t i = 0; i < pass.drawCount; ++i) {
      const DrawCommand& draw = frame.draws[pass.firstDraw + i];
      // Builtins for this pass are set on each program as it is first used in it.
      GlProgram& p = d.UseProgram(draw.material->shader(), draw.variant);
      if (d.currentProgram != p.program) {
        glUseProgram(p.program);
        d.currentProgram = p.program;
        ++d.stats.programSwitches;
      }
      // A program used by 50 draws of a pass gets these values once, and again in the next pass
      // that uses it.
      if (p.passSerial != d.passSerial) {
        p.passSerial = d.passSerial;
        const GlBuiltins& b = p.builtins;
        Uniform(b.matrixVP, pass.viewProjection);
        Uniform(b.matrixV, pass.view);
        Uniform(b.matrixP, pass.projection);
        // The inverse is computed only for programs that read it.
        if (b.invVP >= 0) Uniform(b.invVP, pass.viewProjection.Inverse());
        Uniform(b.cameraPos, pass.cameraPosition);
        Uniform(b.lightDir, frame.lighting.lightDirection);
        Uniform(b.lightColor, frame.lighting.lightColor);
        Uniform(b.ambientSky, frame.lighting.ambientSky);
        Uniform(b.ambientEquator, frame.lighting.ambientEquator);
        Uniform(b.ambientGround, frame.lighting.ambientGround);
        Uniform(b.fogColor, frame.lighting.fogColor);
        Uniform(b.fogParams, frame.lighting.fogParams);
        if (b.time >= 0) glUniform1f(b.time, frame.lighting.time);
        Uniform(b.shadowMatrix, frame.lighting.shadowMatrix);
        if (b.shadowParams >= 0) {
          // x is the shadow strength, 0 when the frame has no shadows; y is the size of one shadow
          // map texel, 1/2048.
          glUniform4f(b.shadowParams, frame.lighting.shadows ? frame.lighting.shadowStrength : 0.0f,
                      1.0f / static_cast<float>(Impl::kShadowMapSize), 0.0f, 0.0f);
        }
        if (b.screen >= 0) glUniform4f(b.screen, pass.viewport.width, pass.viewport.height, 0, 0);
      }
      d.Draw(frame, draw);
    }
  }
  // Only a pass without a target counts as drawing to the screen; caster passes and passes into
  // render textures do not.
  if (!screenDrawn) {
    // Nothing drew to the screen: show black rather than last frame's image.
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindVertexArray(0);
  // GL holds an error until it is asked for, so this one check can report a failure from any
  // earlier call in the frame.
  CheckGl("drawing the frame");
}

// Fills the shadow map with depth as seen through the pass's matrices, using the same program
// lookup and Draw as ordinary passes.
void GlRenderDevice::Impl::DrawShadowPass(const RenderFrame& frame, const RenderPass& pass) {
  EnsureShadowMap();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // The scissor and the depth mask both affect the clear below: one could limit it to a rectangle,
  // the other stop it.
  SetScissor(false);
  SetDepth(true, true);
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Pushed away from the light a little, so lit surfaces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first number scales with the triangle's slope towards the light; the second adds a
  // constant four of the smallest depth steps.
  glPolygonOffset(2.0f, 4.0f);
  for (std::uint32_t i = 0; i < pass.drawCount; ++i) {
    const DrawCommand& draw = frame.draws[pass.firstDraw + i];
    GlProgram& p = UseProgram(draw.material->shader(), draw.variant);
    if (currentProgram != p.program) {
      glUseProgram(p.program);
      currentProgram = p.program;
      ++stats.programSwitches;
    }
    // Lighting and fog are not sent here. An ordinary pass has another serial, so a program shared
    // with it still gets the full set there.
    if (p.passSerial != passSerial) {
      p.passSerial = passSerial;
      Uniform(p.builtins.matrixVP, pass.viewProjection);
      Uniform(p.builtins.matrixV, pass.view);
      Uniform(p.builtins.matrixP, pass.projection);
      Uniform(p.builtins.cameraPos, pass.cameraPosition);
    }
    Draw(frame, draw);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The colour mask is not part of the cached state, so it must be restored here or later passes
  // would draw no colour.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  lastMaterial = nullptr;
}

// The draw's program must already be in use, since the glUniform calls write to the current one;
// both callers see to that. The lookup below then finds the existing entry and builds nothing.
void GlRenderDevice::Impl::Draw(const RenderFrame& frame, const DrawCommand& draw) {
  const Material& material = *draw.material;
  const Shader& shader = material.shader();
  GlProgram& p = UseProgram(shader, draw.variant);
  const int uploadsBefore = stats.uploads;

  // Values that do not travel per instance.
  if (lastMaterial != &material || lastOverrides != draw.overrides || lastMainTexture != draw.mainTexture ||
      lastValuesProgram != p.program) {
    // Uniform values stay with their program, so the upload is skipped only if the program,
    // material, overrides and main texture are all those of the last remembered draw.
    const auto& props = shader.properties();
    for (std::size_t i = 0; i < props.size(); ++i) {
      const GLint loc = p.locations[i];
      const ShaderPropertyInfo& info = props[i];
      // Skips properties that this variant does not use and those that arrive as instance
      // attributes.
      if (loc < 0 || info.instanceSlot >= 0) continue;
      const ShaderValues::Value v = ShaderValues::Resolve(shader, static_cast<int>(i), material, draw.overrides);
      if (info.type == ShaderPropertyType::Texture) {
        // A draw's own texture wins over the property block and the material, but only for this
        // property.
        const Texture* t = info.id == kBaseMap && draw.mainTexture != nullptr ? draw.mainTexture : v.texture;
        // Select the unit first: an upload binds to the active unit.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p.units[i]));
        GLuint name = white;
        if (t != nullptr) {
          name = UseTexture(t);
        } else {
          switch (info.defaultTexture) {
            case DefaultTexture::White: name = white; break;
            case DefaultTexture::Black: name = black; break;
            case DefaultTexture::Grey: name = grey; break;
            case DefaultTexture::Bump: name = bump; break;
          }
        }
        glBindTexture(GL_TEXTURE_2D, name);
      } else if (info.type == ShaderPropertyType::Float) {
        glUniform1f(loc, v.value.x);
      } else {
        glUniform4f(loc, v.value.x, v.value.y, v.value.z, v.value.w);
      }
    }
    // An upload may have rebound a texture unit; only a clean pass is remembered.
    if (stats.uploads == uploadsBefore) {
      lastMaterial = &material;
      lastOverrides = draw.overrides;
      lastMainTexture = draw.mainTexture;
      lastValuesProgram = p.program;
    } else {
      // The next draw goes through the properties again. Once its textures are on the device it
      // uploads nothing and can be remembered.
      lastMaterial = nullptr;
    }
  }

  SetBlend(static_cast<int>(material.blendMode()));
  // Blended surfaces test depth but do not write it, so they never hide what is drawn behind them
  // later.
  const bool opaque = material.blendMode() == BlendMode::Opaque;
  if (draw.boneCount > 0 && p.builtins.bones >= 0) {
    // Each bone is sent as three vec4 rows, so 20 bones make 60 vectors. This is repeated for each
    // draw that has bones, outside the material cache.
    glUniform4fv(p.builtins.bones, static_cast<GLsizei>(draw.boneCount * 3), &frame.bones[draw.firstBone].rows[0].x);
  }

  // Sky and dynamic draws need an entry in the instance stream too, since their model rows and
  // property values come from it.
  const InstanceData& first = frame.instances[draw.firstInstance];
  switch (draw.geometry) {
    case DrawCommand::Geometry::Mesh: {
      SetCull(static_cast<int>(material.cullMode()));
      SetDepth(true, opaque);
      SetScissor(false);
      const GLuint vao = UseMesh(*draw.mesh).vao;
      glBindVertexArray(vao);
      // glVertexAttribPointer records the buffer bound at the time of the call, so this has to
      // come before the pointers are set.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
      // OpenGL 3.3 has no draw call that takes a first instance, so the attribute pointers are
      // moved for every draw instead. An instance index of 10 starts ten strides into the buffer.
      const std::size_t base = static_cast<std::size_t>(draw.firstInstance) * sizeof(InstanceData);
      for (GLuint r = 0; r < 3; ++r) {
        glVertexAttribPointer(6 + r, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, modelRows) + r * sizeof(Vector4)));
      }
      for (GLuint k = 0; k < static_cast<GLuint>(Shader::kMaxInstancedProperties); ++k) {
        glVertexAttribPointer(10 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, properties) + k * sizeof(Vector4)));
      }
      const SubMesh& sub = draw.mesh->subMeshes()[draw.subMesh];
      // The index argument is an offset in bytes into the mesh's index buffer: first index 300
      // becomes 1200.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(sub.firstIndex) * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(draw.instanceCount));
      // 36 indices drawn 5 times count as 36 / 3 * 5 = 60 triangles.
      stats.triangles += static_cast<int>(sub.indexCount / 3 * draw.instanceCount);
      stats.instances += static_cast<int>(draw.instanceCount);
      break;
    }
    case DrawCommand::Geometry::Dynamic:
    case DrawCommand::Geometry::Sky: {
      const bool sky = draw.geometry == DrawCommand::Geometry::Sky;
      SetCull(static_cast<int>(CullMode::Off));  // billboards, ribbons and UI quads face either way
      // The sky neither tests nor writes depth, so it covers whatever the pass drew before it, and
      // later draws are not held back by it.
      SetDepth(!sky, opaque && !sky);
      SetScissor(draw.scissor);
      if (draw.scissor) {
        // GL measures this rectangle in pixels from the lower left corner of the target.
        glScissor(static_cast<GLint>(draw.scissorRect.x), static_cast<GLint>(draw.scissorRect.y),
                  static_cast<GLsizei>(draw.scissorRect.width), static_cast<GLsizei>(draw.scissorRect.height));
      }
      // A core profile context cannot draw without a vertex array object, so the sky has its own.
      glBindVertexArray(sky ? skyVao : dynamicVao);
      // Inputs without arrays take these constant values.
      glVertexAttrib4f(1, 0.0f, 0.0f, -1.0f, 0.0f);
      glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
      glVertexAttrib4f(5, 1.0f, 0.0f, 0.0f, 0.0f);
      // Constant attributes apply to every vertex of the draw, so one instance record supplies the
      // whole model matrix and property set.
      for (GLuint r = 0; r < 3; ++r) glVertexAttrib4fv(6 + r, &first.modelRows[r].x);
      for (GLuint k = 0; k < static_cast<GLuint>(Shader::kMaxInstancedProperties); ++k) {
        glVertexAttrib4fv(10 + k, &first.properties[k].x);
      }
      if (sky) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.triangles += 1;
      } else {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(draw.firstIndex) * sizeof(std::uint32_t)));
        stats.triangles += static_cast<int>(draw.indexCount / 3);
      }
      stats.instances += 1;
      break;
    }
  }
  ++stats.drawCalls;
}

// Without a target it reads the screen image at the size of the last submitted frame.
Bitmap GlRenderDevice::ReadPixels(const RenderTexture* target) {
  Impl& d = *impl_;
  Bitmap image;
  GLuint fbo = d.options.useDefaultFramebuffer ? 0 : d.screenFbo;
  if (target != nullptr) {
    fbo = d.UseTarget(*target).framebuffer;
    image.width = target->width();
    image.height = target->height();
  } else {
    image.width = d.screenWidth;
    image.height = d.screenHeight;
  }
  // The screen size is zero until a frame has been submitted.
  if (image.width < 1 || image.height < 1) throw std::logic_error("Nothing has been drawn to read back yet");
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // GL_BACK names a buffer of the default framebuffer only; a framebuffer object does not accept
  // it.
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // glReadPixels starts at the lower left, so the first row of the bitmap is the bottom row of the
  // image.
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  CheckGl("reading pixels back");
  return image;
}

}  // namespace engine
