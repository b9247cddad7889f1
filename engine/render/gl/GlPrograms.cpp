// Shader variants on the GL device: compiled on first use, one program per keyword mask.
#include <stdexcept>
#include <string>

#include "engine/render/Shader.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

// The one line a GLES 3.0 build changes: "#version 300 es\nprecision highp float;\n".
constexpr const char* kHeader = "#version 330 core\n";

// Bit i of the mask stands for the shader's keyword i: with keywords A, B and C, mask 5 gives "A
// C".
std::string VariantName(const Shader& shader, std::uint32_t variant) {
  std::string name;
  for (std::size_t i = 0; i < shader.keywords().size(); ++i) {
    if ((variant & (1u << i)) != 0) name += (name.empty() ? "" : " ") + ShaderProperty::Name(shader.keywords()[i]);
  }
  return name.empty() ? "no keywords" : name;
}

// The caller owns the returned shader object. On failure it is deleted here and the driver's log
// goes into the exception.
GLuint Compile(GLenum stage, const std::string& source, const Shader& shader, std::uint32_t variant) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one character, so the buffer is valid even when the driver reports an empty
    // log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(s, length, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error("Shader " + shader.name() + (stage == GL_VERTEX_SHADER ? ".vert" : ".frag") + " (" +
                             VariantName(shader, variant) + ") does not compile: " + log.c_str());
  }
  return s;
}

}  // namespace

// The reference points into the slot's vector of programs, so it holds only until another variant
// of the same shader is built.
GlProgram& GlRenderDevice::Impl::UseProgram(const Shader& shader, std::uint32_t variant) {
  std::uint32_t handle = 0;
  GlSlot& slot = SlotFor(shader.gpu, GlSlot::Kind::Shader, handle);
  for (GlProgram& p : slot.programs) {
    if (p.variant == variant) return p;
  }
  std::string defines;
  for (std::size_t i = 0; i < shader.keywords().size(); ++i) {
    if ((variant & (1u << i)) != 0) defines += "#define " + ShaderProperty::Name(shader.keywords()[i]) + "\n";
  }
  // GLSL wants #version ahead of other code, so the header leads and the defines follow. The
  // shader's own source must not carry a #version line.
  const GLuint vs = Compile(GL_VERTEX_SHADER, kHeader + defines + "#define VERTEX 1\n" + shader.vertexSource(), shader, variant);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, kHeader + defines + "#define FRAGMENT 1\n" + shader.fragmentSource(), shader, variant);
  } catch (...) {
    // The vertex shader already exists when the fragment shader fails, and nothing else would free
    // it.
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion; it goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    glDeleteProgram(program);
    throw std::runtime_error("Shader " + shader.name() + " (" + VariantName(shader, variant) + ") does not link: " +
                             log.c_str());
  }

  GlProgram p;
  p.variant = variant;
  p.program = program;
  // Gives -1 for a uniform that the variant does not use, which the code setting uniforms tests
  // for.
  auto loc = [program](const char* name) { return glGetUniformLocation(program, name); };
  p.builtins.matrixVP = loc("orv_MatrixVP");
  p.builtins.matrixV = loc("orv_MatrixV");
  p.builtins.matrixP = loc("orv_MatrixP");
  p.builtins.invVP = loc("orv_MatrixInvVP");
  p.builtins.cameraPos = loc("orv_CameraPosition");
  p.builtins.lightDir = loc("orv_LightDirection");
  p.builtins.lightColor = loc("orv_LightColor");
  p.builtins.ambientSky = loc("orv_AmbientSky");
  p.builtins.ambientEquator = loc("orv_AmbientEquator");
  p.builtins.ambientGround = loc("orv_AmbientGround");
  p.builtins.fogColor = loc("orv_FogColor");
  p.builtins.fogParams = loc("orv_FogParams");
  p.builtins.time = loc("orv_Time");
  p.builtins.screen = loc("orv_ScreenSize");
  p.builtins.bones = loc("orv_Bones");
  p.builtins.shadowMatrix = loc("orv_ShadowMatrix");
  p.builtins.shadowParams = loc("orv_ShadowParams");
  // glUniform1i acts on the program in use. Recording it as current keeps the cache true, so the
  // caller finds a newly built program already bound.
  glUseProgram(program);
  currentProgram = program;
  // Material textures count up from unit 0, so they stay clear of this unit while a shader has at
  // most 15 of them.
  if (const GLint shadowMapLoc = loc("orv_ShadowMap"); shadowMapLoc >= 0) glUniform1i(shadowMapLoc, kShadowUnit);
  GLint unit = 0;
  // Both lists run parallel to the shader's properties, and Draw indexes them alike. Texture,
  // colour, texture gives units 0, -1, 1. A texture that this variant lacks still takes its
  // number, so units agree between variants.
  for (const ShaderPropertyInfo& info : shader.properties()) {
    p.locations.push_back(loc(info.name.c_str()));
    if (info.type == ShaderPropertyType::Texture) {
      p.units.push_back(unit);
      if (p.locations.back() >= 0) glUniform1i(p.locations.back(), unit);
      ++unit;
    } else {
      p.units.push_back(-1);
    }
  }
  CheckGl("building shader", shader.name());
  slot.name = shader.name();
  // The new entry has passSerial 0, which no pass uses, so its builtins are sent on first use.
  slot.programs.push_back(std::move(p));
  return slot.programs.back();
}

}  // namespace engine
