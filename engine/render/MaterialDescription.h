#pragma once
// engine::MaterialDescription — materials described in content (YAML), e.g.
//
//   shader: Lit
//   blend: opaque          # optional: opaque, transparent or additive
//   queue: 2000            # optional render queue
//   cull: back             # optional: back, front or off
//   keywords: [USE_FOG]    # optional
//   properties:
//     _BaseColor: [1, 0.2, 0.2, 1]   # colours and vectors: [r, g, b(, a)] or "#RRGGBB(AA)"
//     _Gloss: 0.5                     # floats
//     _BaseMap: Textures/wood         # textures: a path the caller resolves
//
// Every property must be one the shader declares, so a typo is an error, not a silent default.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class ShaderLibrary;
class Texture;

namespace MaterialDescription {

/// Finds the texture a description names; returns nullptr when there is none (an error).
using TextureResolver = std::function<const Texture*(const std::string& path)>;

/// Builds the described material, named after the stem of `file`. Errors are
/// std::runtime_error "<file>:<line>:<column>: <problem>" (the guarded YAML reader).
std::unique_ptr<Material> Parse(std::string_view text, const std::string& file, const ShaderLibrary& shaders,
                                const TextureResolver& textures = {});

}  // namespace MaterialDescription
}  // namespace engine
