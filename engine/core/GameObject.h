#pragma once
// engine::GameObject — a named object of the scene with a layer, an active flag, a Transform and
// any number of components. Objects are made by World::CreateObject and live until destroyed;
// World::Destroy defers the destruction to the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject {
 public:
  static constexpr int kLayerCount = 32;

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Layer index 0..31; std::out_of_range otherwise.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// Activates or deactivates; components of the objects that change state in the hierarchy get
  /// Awake/OnEnable or OnDisable, parents before children.
  void SetActive(bool active);
  /// Whether World::Destroy was called on this object or an ancestor.
  bool isDestroying() const { return destroying_; }

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }

  /// Adds a component constructed from `args`; Awake and OnEnable run now if the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
  }

  /// The first component of type T (or derived from T) on this object, nullptr if none.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Appends every component of type T on this object to `out`.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// First T on this object or a descendant, depth first in sibling order. Inactive objects are
  /// skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const Transform* child : transform_->children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (const Transform* child : transform_->children())
      child->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
  }
  /// First T on this object or an ancestor, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      o.GetComponents(out);
    }
  }

  /// Every component in the order added; the Transform is first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // Sends Awake/OnEnable or OnDisable through the subtree after its active state in the
  // hierarchy may have changed from `wasActive`.
  void HierarchyActivationChanged(bool wasActive);
  void Activate();
  void Deactivate();

  World* world_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::int32_t objectSlot_ = -1;
};

}  // namespace engine
