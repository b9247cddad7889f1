/*
 * Carries activation through the object tree. A change of the active flag is compared before and
 * after at hierarchy level, and only a real change walks the subtree, where each component's flags
 * decide which callbacks it still needs.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    throw std::out_of_range("Layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31");
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_->LayerChanged();
}

bool GameObject::activeInHierarchy() const {
  // Walks up from this object and stops at the first inactive one.
  for (const Transform* t = transform_; t != nullptr; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so no
  // callback is sent.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  HierarchyActivationChanged(wasActive);
}

void GameObject::HierarchyActivationChanged(bool wasActive) {
  const bool isActive = activeInHierarchy();
  if (!wasActive && isActive) {
    Activate();
  } else if (wasActive && !isActive) {
    // Routines of the whole subtree stop before any OnDisable runs.
    world_->StopRoutinesInTree(*this);
    Deactivate();
  }
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
  Component& c = *owned;
  c.gameObject_ = this;
  // The first Transform attached becomes the object's own; this comes before the active check
  // below, which starts its walk from it.
  if (transform_ == nullptr) transform_ = dynamic_cast<Transform*>(&c);
  components_.push_back(std::move(owned));
  if (!activeInHierarchy() || destroying_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled the component, deactivated the object or already triggered OnEnable,
  // so everything is checked again.
  if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy() && !c.destroying_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    world_->ComponentEnabled(c);
  }
}

void GameObject::Activate() {
  // Index loops: a callback may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // An earlier callback may have deactivated the object; returning here also leaves the children
    // alone.
    if (!activeInHierarchy()) return;
    if (c.destroying_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy()) {
      c.enabledCalled_ = true;
      c.OnEnable();
      world_->ComponentEnabled(c);
    }
  }
  for (std::size_t i = 0; i < transform_->children().size(); ++i) {
    GameObject& child = transform_->children()[i]->gameObject();
    // A child switched off itself keeps its whole subtree inactive, so the walk does not enter it.
    if (child.activeSelf_) child.Activate();
  }
}

void GameObject::Deactivate() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Only a component whose OnEnable was sent gets OnDisable, so disabled ones are passed over.
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      world_->ComponentDisabled(c);
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < transform_->children().size(); ++i) {
    GameObject& child = transform_->children()[i]->gameObject();
    if (child.activeSelf_) child.Deactivate();
  }
}

}  // namespace engine
