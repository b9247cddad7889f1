#pragma once
// engine::TransformObserver — hears about changes made to one Transform, so that a system that
// mirrors transforms (the physics world) learns what code moved without polling every object.
//
// A transform keeps a list of observers (linked through the observers themselves, so adding one
// allocates nothing). Observers are told after the change. They must not add or remove observers
// of the same transform from inside the call. An observer that is destroyed leaves its list; a
// transform that is destroyed forgets its observers (observing() turns false).

namespace engine {

class GameObject;
class Transform;

class TransformObserver {
 public:
  TransformObserver() = default;
  virtual ~TransformObserver();
  TransformObserver(const TransformObserver&) = delete;
  TransformObserver& operator=(const TransformObserver&) = delete;

  /// The local position, rotation or scale changed, or (`reparented`) the parent.
  virtual void OnTransformChanged(Transform& transform, bool reparented) = 0;
  /// The layer of the transform's object changed.
  virtual void OnLayerChanged(GameObject& /*object*/) {}

  /// The transform observed, nullptr when none (or it was destroyed).
  Transform* observing() const { return observed_; }
  /// The next observer of the same transform.
  TransformObserver* nextObserver() const { return next_; }

 private:
  friend class Transform;
  Transform* observed_ = nullptr;
  TransformObserver* next_ = nullptr;
};

}  // namespace engine
