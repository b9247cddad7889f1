/*
 * Builds a mask by OR-ing one bit per name: layers 0 and 3 give 9, a repeated name changes
 * nothing, an empty list gives 0.
 */
#include "engine/physics/LayerMask.h"

#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"

namespace engine {

LayerMask LayerMaskOf(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view name : names) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) throw std::invalid_argument("No layer is named \"" + std::string(name) + "\"");
    mask |= LayerBit(layer);
  }
  return mask;
}

}  // namespace engine
