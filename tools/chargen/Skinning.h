#pragma once
// Skin weights: each vertex is bound to at most four bones, weighted by how close it lies to
// each bone's reach (the segment from its head to its tail), so joints bend smoothly.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "tools/chargen/CharacterDescription.h"

namespace chargen {

struct VertexWeights {
  std::array<std::uint8_t, 4> bones{};  ///< indices into Description::bones
  std::array<float, 4> weights{};       ///< sum to 1, largest first
};

/// `allowed` lists bone names the vertices may use (empty: all of them).
std::vector<VertexWeights> ComputeWeights(const std::vector<Bone>& bones, const std::vector<std::string>& allowed,
                                          const std::vector<engine::Vector3>& positions);

}  // namespace chargen
