#pragma once
// Orvane::MaterialFile — reads one material description of the "Materials" folder.
//
//   # Materials/Gold.yaml: the coins' metal. The material is named after the file's stem.
//   shader: Lit                 # a shader of "Shaders" (required)
//   blend: opaque               # opaque, transparent or additive (default: the shader's)
//   queue: 2000                 # render queue (default: the blend's)
//   cull: back                  # back, front or off (default: back)
//   keywords: [USE_FOG]         # keywords switched on
//   properties:                 # values of properties the shader declares
//     _BaseColor: [1, 0.84, 0]  # colour: [r, g, b], [r, g, b, a] or "#RRGGBB"
//     _Glossiness: 0.5          # float
//     _Offset: [0, 1, 0, 0]     # vector
//     _BaseMap: Textures/gold   # texture: a PNG resource path
//
// Unknown keys, properties the shader does not declare and values of the wrong form are
// engine::ResourceError naming the file, the line and the key.

#include <memory>

#include "engine/render/Material.h"

namespace engine {
class ShaderLibrary;
struct TextResource;
}  // namespace engine

namespace Orvane {

class TextureCache;

namespace MaterialFile {

/// The material described by `file`; its textures come from `textures`, which must outlive it.
std::unique_ptr<engine::Material> Load(const engine::TextResource& file, const engine::ShaderLibrary& shaders,
                                       TextureCache& textures);

}  // namespace MaterialFile
}  // namespace Orvane
