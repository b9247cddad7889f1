/*
 * Keeps each pose relative to its parent and walks the parent chain whenever a world value is
 * read. World setters convert into the parent's space, store the local value and then notify
 * observers. A transform is listed either in its parent's children or in the world's roots, and
 * its place in that list is its sibling index. Observers form a linked list threaded through
 * themselves, which the destructors on both sides take apart.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Vector3 Transform::position() const {
  return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  Quaternion r = localRotation_;
  // Each ancestor multiplies from the left because the right-hand factor is applied first, so the
  // local rotation acts before its parents'.
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const Quaternion& r) {
  // Inverse only negates x, y and z, which undoes a rotation at unit length only, so rotations
  // along the chain must be normalised.
  localRotation_ = parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * r : r;
  Changed();
}

Transform::~Transform() {
  for (TransformObserver* o = observers_; o != nullptr;) {
    // Read before next_ is cleared below, or the walk would stop after the first observer.
    TransformObserver* next = o->next_;
    o->observed_ = nullptr;
    o->next_ = nullptr;
    o = next;
  }
}

void Transform::AddObserver(TransformObserver& observer) {
  // An observer has a single next_ link, so joining a second list would break the first.
  if (observer.observed_ != nullptr) throw std::logic_error("This observer already observes a transform");
  observer.observed_ = this;
  observer.next_ = observers_;
  // New observers go to the front and are therefore told first.
  observers_ = &observer;
}

void Transform::RemoveObserver(TransformObserver& observer) {
  if (observer.observed_ != this) return;
  // link addresses the pointer that leads to the current observer, so removing the first one needs
  // no special case.
  for (TransformObserver** link = &observers_; *link != nullptr; link = &(*link)->next_) {
    if (*link == &observer) {
      *link = observer.next_;
      break;
    }
  }
  observer.observed_ = nullptr;
  observer.next_ = nullptr;
}

void Transform::LayerChanged() {
  for (TransformObserver* o = observers_; o != nullptr; o = o->next_) o->OnLayerChanged(gameObject());
}

TransformObserver::~TransformObserver() {
  if (observed_ != nullptr) observed_->RemoveObserver(*this);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - position();
  // Within about 1e-6 units of the target the rotation is kept and no observer is told.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Runs before anything is modified, so a refused parent leaves the hierarchy as it was.
  for (const Transform* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) {
      throw std::invalid_argument("Cannot parent \"" + gameObject().name() + "\" under itself or one of its children");
    }
  }
  // The world pose has to be captured before parent_ changes, because these getters follow the
  // current parent chain.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  // Activity under the old parent is also read before the move, for the activation step at the
  // end.
  const bool wasActive = gameObject().activeInHierarchy();
  World& w = world();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    w.RemoveRoot(this);
  }
  parent_ = newParent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  } else {
    w.AddRoot(this);
  }

  if (worldPositionStays) {
    // Both setters convert against the new parent and notify observers at once, so observers can
    // run here before the scale is converted and before the reparented notice.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::One();
    // World scale 2 under parent scale 4 gives local 0.5. Where the parent's scale is 0, the world
    // value itself becomes the local one.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  OnParentChanged(worldPositionStays);
  Changed(true);
  gameObject().HierarchyActivationChanged(wasActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("Transform \"" + gameObject().name() + "\" has no child at index " + std::to_string(index));
  }
  return *children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : world().roots();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = parent_ != nullptr ? parent_->children_ : world().MutableRoots();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // The transform must be in the list, since erasing the end iterator is undefined. Reordering
  // sends observers no notice.
  siblings.erase(it);
  // Clamped after the removal, so with three siblings an index of 9 becomes 2, the last place.
  const auto clamped = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : world().roots();
  // The size still counts this transform and is one too high, which SetSiblingIndex clamps.
  SetSiblingIndex(static_cast<int>(siblings.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "Body//Head" and "/Body/Head" work like "Body/Head".
    if (name.empty()) continue;
    const Transform* next = nullptr;
    // The first match in sibling order wins, and the search never backtracks to a later child of
    // the same name.
    for (const Transform* child : current->children_) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  // An empty path, or one of slashes alone, yields nullptr and not this transform.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
