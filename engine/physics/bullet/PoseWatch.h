#pragma once
// engine::detail::PoseWatch — tells whether code moved a transform or one of its ancestors
// since the physics world last looked, by comparing their local values and parents with a
// snapshot. Cheaper than recomputing world poses for every static collider on every step.
// Private to engine/physics.

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::detail {

enum class PoseChange : unsigned char {
  None,        ///< nothing recorded changed
  Moved,       ///< a local position, rotation or scale changed
  Reparented,  ///< a recorded transform has another parent
};

class PoseWatch {
 public:
  /// Records `transform` and its ancestors up to, not including, `stop` (nullptr: the root).
  /// Allocates only when the chain is longer than any recorded before.
  void Capture(const Transform& transform, const Transform* stop);
  /// What changed since Capture. The chain is walked from the watched transform upwards and
  /// stops at a changed parent, so it never touches an ancestor that might be gone.
  PoseChange Changed() const;
  void Clear() { chain_.clear(); }

 private:
  struct Entry {
    const Transform* transform;
    const Transform* parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Entry> chain_;
};

}  // namespace engine::detail
