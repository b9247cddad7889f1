/*
 * Gives an object its own mesh on request; later calls return it until another shared mesh is set.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

Mesh& MeshFilter::mesh() {
  if (own_ != nullptr && shared_ == own_.get()) return *own_;
  own_ = shared_ != nullptr ? std::make_unique<Mesh>(*shared_) : std::make_unique<Mesh>(gameObject().name());
  shared_ = own_.get();
  return *own_;
}

}  // namespace engine
