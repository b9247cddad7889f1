#pragma once
// engine::MeshDescription — procedural meshes described in content (YAML), e.g.
//
//   primitive: sphere     # cube, sphere, capsule, cylinder, plane or quad
//   name: Ball            # optional; the file's stem by default
//   radius: 0.5
//   segments: 24
//   rings: 16
//
// Keys per primitive (all optional, defaults as in engine::Primitives): cube `size` (a number
// or [x, y, z]); sphere `radius`, `segments`, `rings`; capsule `radius`, `height`, `segments`,
// `rings`; cylinder `radius`, `height`, `segments`; plane `width`, `depth`, `subdivisions`;
// quad `width`, `height`.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine::MeshDescription {

/// Builds the described mesh, named after the stem of `file` unless the description names it.
/// Read with the guarded YAML reader; errors are ResourceError (a std::runtime_error)
/// "<file>:<line>:<column>: <problem>".
Mesh Parse(std::string_view text, const std::string& file);
/// Reads and parses a description file.
Mesh Load(const std::filesystem::path& file);

}  // namespace engine::MeshDescription
