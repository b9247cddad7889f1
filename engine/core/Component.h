#pragma once
// engine::Component — behaviour attached to a scene object.
//
// Lifecycle, in the order the world calls it (see docs/architecture.md, "One frame"):
//   Awake        once, when the component is added to an active object, or when its object first
//                becomes active in the hierarchy
//   OnEnable     each time it becomes enabled and its object active in the hierarchy
//   Start        once, at the beginning of the first frame in which it is enabled
//   Update       every frame while enabled and active
//   LateUpdate   every frame, after every Update and routine of the frame
//   OnDisable    each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy    once, when it or its object is destroyed (at the end of the frame)
// and the application notifications OnApplicationFocus, OnApplicationPause, OnApplicationQuit,
// delivered to every enabled, active component.

#include <cstdint>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  /// Whether the component is on an object (false only for one made on its own, as the
  /// template registry makes to check a type's fields).
  bool isAttached() const { return gameObject_ != nullptr; }
  Transform& transform() const;
  World& world() const;

  /// The enabled flag of this component alone.
  bool enabled() const { return enabled_; }
  /// Enables or disables the component; OnEnable/OnDisable follow when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: the component receives per-frame calls.
  bool isActiveAndEnabled() const;
  /// Whether Destroy was called on the component or its object.
  bool isDestroying() const { return destroying_; }

  /// Starts a routine owned by this component: it runs to its first suspension now, then is
  /// resumed once per frame after Update. It stops when the object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops one routine of this component (no effect if it already ended).
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine of this component.
  void StopAllRoutines();

  /// Schedules destruction of this component at the end of the frame.
  static void Destroy(Component* component);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  /// Components that never take part in the frame (Transform) return false; it keeps them out
  /// of the update lists.
  virtual bool ReceivesFrameCalls() const { return true; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool startQueued_ = false;
  std::int32_t updateSlot_ = -1;  // index in the world's update list, -1 when not listed
};

}  // namespace engine
