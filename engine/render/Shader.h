#pragma once
// engine::Shader — a GLSL program's two stages and what the engine must know about them.
//
// Sources are GLSL 3.30 core without the #version line (the device adds the header, so a
// GLES 3.0 device needs only another header). `#include "File.glsl"` pulls in a file of the
// same folder. Lines starting with `#pragma orvane` declare, and are removed from the source:
//
//   #pragma orvane property _BaseColor color 1 1 1 1     a colour (or `vector x y z w`, `float v`)
//   #pragma orvane property _BaseMap texture white        a texture: white, black, grey or bump
//   #pragma orvane keywords USE_FOG FOG_LINEAR            keywords that select variants
//   #pragma orvane instanced _BaseColor _FillColor        per-instance properties (at most 4)
//   #pragma orvane queue 2000                             default render queue
//   #pragma orvane blend opaque                           default blend: opaque, transparent, additive
//
// Instanced properties arrive in the vertex stage as attributes 10.. (in declaration order),
// so materials that differ only in them draw together in one instanced draw. Keywords become
// `#define NAME` lines in the variant that has them on.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector4.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

enum class ShaderPropertyType : std::uint8_t { Float, Color, Vector, Texture };
enum class DefaultTexture : std::uint8_t { White, Black, Grey, Bump };

struct ShaderPropertyInfo {
  std::string name;
  ShaderPropertyId id = 0;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue;                           ///< floats in x
  DefaultTexture defaultTexture = DefaultTexture::White;
  int instanceSlot = -1;                          ///< 0..3 for instanced properties
};

class Shader {
 public:
  static constexpr int kMaxInstancedProperties = 4;
  static constexpr int kMaxKeywords = 32;

  /// Parses the two stages. `name` and the file names appear in errors (std::runtime_error
  /// "<file>:<line>: <problem>"). `folder` resolves #include; empty refuses includes.
  static std::unique_ptr<Shader> FromSource(std::string name, std::string vertexSource, std::string fragmentSource,
                                            const std::filesystem::path& folder = {});
  /// Loads <folder>/<name>.vert and <folder>/<name>.frag.
  static std::unique_ptr<Shader> Load(const std::filesystem::path& folder, std::string_view name);

  const std::string& name() const { return name_; }
  /// Sources after include resolution, without the pragma lines and without a #version line.
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }

  const std::vector<ShaderPropertyInfo>& properties() const { return properties_; }
  /// Index into properties(), -1 when the shader has no such property.
  int FindProperty(ShaderPropertyId id) const;
  /// The instanced properties' indices into properties(), in slot order.
  const std::vector<int>& instancedProperties() const { return instanced_; }
  /// Declared keywords, bit i of a variant mask standing for keywords()[i].
  const std::vector<ShaderPropertyId>& keywords() const { return keywords_; }
  /// The variant bit of a keyword, 0 when the shader does not declare it.
  std::uint32_t KeywordBit(ShaderPropertyId keyword) const;

  int renderQueue() const { return queue_; }
  BlendMode blendMode() const { return blend_; }

  mutable GpuResource gpu;

 private:
  Shader() = default;
  void ParsePragmas(std::string& source, const std::string& file);

  std::string name_;
  std::string vertex_;
  std::string fragment_;
  std::vector<ShaderPropertyInfo> properties_;
  std::vector<int> instanced_;
  std::vector<ShaderPropertyId> keywords_;
  int queue_ = -1;
  BlendMode blend_ = BlendMode::Opaque;
};

/// Every shader of a folder (each <name>.vert with its <name>.frag), found by name.
class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  /// Loads every shader of `folder`; std::runtime_error naming the file on the first bad one.
  explicit ShaderLibrary(const std::filesystem::path& folder);
  /// Adds a shader made elsewhere (tests); std::invalid_argument when the name is taken.
  const Shader& Add(std::unique_ptr<Shader> shader);
  /// nullptr when there is none.
  const Shader* Find(std::string_view name) const;
  /// std::out_of_range "Shader <name> does not exist" when there is none.
  const Shader& Get(std::string_view name) const;
  const std::vector<std::unique_ptr<Shader>>& shaders() const { return shaders_; }

 private:
  std::vector<std::unique_ptr<Shader>> shaders_;
};

}  // namespace engine
