#pragma once
// engine::CollisionMatrix — which pairs of object layers collide (and trigger each other).
//
// Symmetric: SetCollides(a, b, x) also sets (b, a). A new matrix lets every pair collide.

#include <array>
#include <cstdint>

#include "engine/physics/LayerMask.h"

namespace engine {

class CollisionMatrix {
 public:
  static constexpr int kLayerCount = 32;

  /// Every pair of layers collides.
  CollisionMatrix();

  /// Whether colliders on layers a and b (0..31) collide; std::out_of_range otherwise.
  bool Collides(int a, int b) const;
  /// Sets whether layers a and b collide, both ways; std::out_of_range for a bad layer.
  void SetCollides(int a, int b, bool collides);
  /// The layers that `layer` collides with.
  LayerMask CollisionMask(int layer) const;

  bool operator==(const CollisionMatrix&) const = default;

 private:
  std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace engine
