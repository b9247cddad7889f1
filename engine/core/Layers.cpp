/*
 * Translates between layer names and indices through one process-wide table, filled with the
 * default names on first use and changed in place by SetName. Lookups scan it from index 0, so the
 * lowest index wins when two layers share a name.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

namespace engine::Layers {
namespace {

std::array<std::string, kCount>& Table() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Ground";
    return n;
  }();
  return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
  // Unnamed slots hold "", so without this test an empty name would match the first of them, index
  // 3 by default.
  if (name.empty()) return -1;
  const auto& names = Table();
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Table()[static_cast<std::size_t>(layer)];
}

void SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
  }
  Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine::Layers
