/*
 * Holds one bit mask per layer saying which layers it meets, with all pairs colliding at first.
 * Every layer number passes CheckedLayer before it is used as an index or bit.
 */
#include "engine/physics/CollisionMatrix.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

std::size_t CheckedLayer(int layer) {
  if (layer < 0 || layer >= CollisionMatrix::kLayerCount) {
    throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
  }
  return static_cast<std::size_t>(layer);
}

}  // namespace

CollisionMatrix::CollisionMatrix() { rows_.fill(kAllLayers); }

bool CollisionMatrix::Collides(int a, int b) const {
  return (rows_[CheckedLayer(a)] & LayerBit(static_cast<int>(CheckedLayer(b)))) != 0;
}

// Writes both directions to keep the matrix symmetric: switching off 3 and 5 clears bit 5 in row 3
// and bit 3 in row 5.
void CollisionMatrix::SetCollides(int a, int b, bool collides) {
  const std::size_t ia = CheckedLayer(a);
  const std::size_t ib = CheckedLayer(b);
  if (collides) {
    rows_[ia] |= LayerBit(b);
    rows_[ib] |= LayerBit(a);
  } else {
    rows_[ia] &= ~LayerBit(b);
    rows_[ib] &= ~LayerBit(a);
  }
}

LayerMask CollisionMatrix::CollisionMask(int layer) const { return rows_[CheckedLayer(layer)]; }

}  // namespace engine
