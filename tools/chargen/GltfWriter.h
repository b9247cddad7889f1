#pragma once
// Writes the character as one glTF 2.0 file (buffers embedded): the skinned mesh object, the
// skinned skeleton under the bones root, an unskinned copy of the skeleton under the reference
// prefix (what clips animate), and the clips as animations of that copy.
//
// The description is in the engine's left-handed space; the file is right-handed, so every
// position, rotation and matrix is mirrored in z and every triangle's order reversed, which the
// engine's glTF import undoes.

#include <filesystem>
#include <vector>

#include "tools/chargen/CharacterDescription.h"
#include "tools/chargen/Skinning.h"
#include "tools/chargen/Surface.h"

namespace chargen {

struct SkinnedSurface {
  SurfaceMesh mesh;
  std::vector<VertexWeights> weights;
};

/// Writes `file` whole or not at all (a temporary file renamed into place); std::runtime_error
/// naming the file otherwise. A ".glb" file is binary glTF, anything else glTF text with its
/// buffers embedded as base64.
void WriteGltf(const std::filesystem::path& file, const Description& description, const std::vector<SkinnedSurface>& surfaces);

}  // namespace chargen
