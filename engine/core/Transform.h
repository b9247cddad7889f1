#pragma once
// engine::Transform — position, rotation and scale of a scene object, and its place in the
// hierarchy. Every scene object has exactly one, created with it.
//
// Local values are relative to the parent; world values are composed from the root down each
// time they are read, so there is no cache to go stale.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TransformObserver.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local space.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quaternion& r) {
    localRotation_ = r;
    Changed();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  /// Local rotation as Euler angles in degrees (Z, X, Y order), each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World space.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  /// World scale, ignoring any skew that rotated parents introduce.
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  /// Rotates a direction from local to world space (no scale).
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  /// Rotates and scales a vector from local to world space.
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

  /// Moves by `delta` in world space.
  void Translate(const Vector3& delta) { SetPosition(position() + delta); }
  /// Turns by Euler angles in degrees about the local axes.
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  /// Turns so that forward points at `target`.
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; nullptr makes it a root. With worldPositionStays the world pose is kept,
  /// otherwise the local values are kept. Parenting under itself or a descendant is refused
  /// with std::invalid_argument.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`; std::out_of_range when there is none.
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Finds a descendant by a '/'-separated path of names ("Body/Head"), nullptr when absent.
  /// Inactive objects are found too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  const std::vector<Transform*>& children() const { return children_; }

  // Observers (see TransformObserver.h).
  /// Adds an observer; std::logic_error when it already observes a transform.
  void AddObserver(TransformObserver& observer);
  /// Removes an observer of this transform (no effect for one that does not observe it).
  void RemoveObserver(TransformObserver& observer);
  TransformObserver* firstObserver() const { return observers_; }

 protected:
  bool ReceivesFrameCalls() const override { return false; }
  /// Called by SetParent after the parent changed (and the world pose was kept, when asked),
  /// before activation follows the new parent; subclasses re-derive values that depend on it.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class GameObject;
  friend class World;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformObserver* observers_ = nullptr;

  void Changed(bool reparented = false) {
    for (TransformObserver* o = observers_; o != nullptr; o = o->next_) o->OnTransformChanged(*this, reparented);
  }
  void LayerChanged();
};

}  // namespace engine
