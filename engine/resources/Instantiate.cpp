/*
 * Copies an object tree in two passes. CopyObject first builds the whole copy, recording each
 * original and its counterpart in the CloneContext and queueing the components in pending_; Clone
 * then copies the queued components' fields and runs their hooks. The split exists because a field
 * may refer to an object that comes later in the tree. The Instantiate functions differ only in
 * where the registry, the world and the original come from.
 */
#include "engine/resources/Instantiate.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldContext.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"

namespace engine {
namespace {

// A component with its registered type, as the address CopyRecord hands to VisitFields.
struct TypedComponent {
  const ComponentType* type;
  Component* component;
};

// The object must point to a TypedComponent, as the cast cannot check it. Clone passes two of them
// to CopyRecord, one for the copy and one for the original.
void VisitTypedComponent(FieldVisitor& visitor, void* object) {
  auto* typed = static_cast<TypedComponent*>(object);
  typed->type->visit(visitor, *typed->component);
}

// Walks up the parents and prepends each name, so Head under Body under Player gives
// "Player/Body/Head". Used in error messages.
std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

class Cloner {
 public:
  Cloner(const ComponentRegistry& registry, World& world) : registry_(registry), world_(world) {}

  GameObject& Clone(const GameObject& original, Transform* parent) {
    // Tested before anything is created, so this throw has nothing to undo.
    if (parent != nullptr && &parent->world() != &world_) {
      throw std::logic_error("Cannot instantiate \"" + original.name() + "\" under \"" + parent->gameObject().name() +
                             "\": the parent belongs to another world");
    }
    // Built as an inactive root and parented last: nothing awakes half-copied, and copying an
    // object under itself does not copy the copy.
    std::size_t objects = 0;
    std::size_t components = 0;
    // The counts include transforms and objects being destroyed, which pending_ never receives, so
    // they are upper bounds for the reserved space.
    Count(original, objects, components);
    context_.Reserve(objects, components);
    pending_.reserve(components);
    // MakeTransform runs before CreateObject is entered, so an unregistered root transform throws
    // while the world is still untouched.
    GameObject& root = world_.CreateObject(original.name(), nullptr, MakeTransform(original));
    root.SetActive(false);
    try {
      CopyObject(original, root);
      // Every copied object and component is mapped by now. Copying fields before this point could
      // meet a reference whose target has no copy yet.
      context_.Seal();
      for (Pending& p : pending_) {
        // The type's visit function takes a mutable component, so the original's const has to be
        // cast away to use the same callback for both sides.
        TypedComponent from{p.type, const_cast<Component*>(p.original)};
        TypedComponent to{p.type, p.clone};
        context_.CopyRecord(&to, &from, &VisitTypedComponent);
      }
      // A separate loop, so that a hook can read other copied components with their fields already
      // filled in. For one component afterCopy runs before afterLoad.
      for (Pending& p : pending_) {
        if (p.type->afterCopy != nullptr) p.type->afterCopy(*p.clone, *p.original);
        if (p.type->afterLoad != nullptr) p.type->afterLoad(*p.clone);
      }
      if (parent != nullptr) root.transform().SetParent(parent, false);
    } catch (...) {
      // Removes the partial copy, children included, before the error goes on to the caller.
      world_.DestroyImmediate(root);
      throw;
    }
    root.SetActive(original.activeSelf());
    return root;
  }

 private:
  // A component that exists on the copy but still waits for its fields. The pointers do not own
  // anything.
  struct Pending {
    const Component* original;
    Component* clone;
    const ComponentType* type;
  };

  static void Count(const GameObject& object, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += object.components().size();
    for (const Transform* child : object.transform().children()) Count(child->gameObject(), objects, components);
  }

  // A new transform of the original's type: a plain one, or a registered transform type.
  std::unique_ptr<Transform> MakeTransform(const GameObject& original) const {
    const Transform& transform = original.transform();
    const std::type_index type = typeid(transform);
    if (type == std::type_index(typeid(Transform))) return std::make_unique<Transform>();
    const TransformType* registered = registry_.FindTransform(type);
    if (registered == nullptr) {
      throw std::logic_error("Cannot clone \"" + PathOf(original) + "\": its transform " + registry_.NameOf(type) +
                             " is not registered in the ComponentRegistry");
    }
    return registered->create();
  }

  void CopyObject(const GameObject& original, GameObject& clone) {
    clone.SetLayer(original.layer());
    const Transform& from = original.transform();
    Transform& to = clone.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    // Before the children are made: their layout depends on this transform's fields.
    if (const TransformType* type = registry_.FindTransform(typeid(from))) type->copy(to, from, context_);
    context_.MapObject(&original, &clone);
    context_.MapComponent(&from, &to);

    const auto& components = original.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      const Component& c = *components[i];
      // The copy's transform was created together with its object, so only the other components
      // are added here. Components being destroyed are left out.
      if (&c == &from || c.isDestroying()) continue;
      const ComponentType* type = registry_.Find(c);
      if (type == nullptr) {
        throw std::logic_error("Cannot clone \"" + PathOf(original) + "\": its component " + registry_.NameOf(typeid(c)) +
                               " is not registered in the ComponentRegistry");
      }
      Component& copy = type->add(clone);
      copy.SetEnabled(c.enabled());
      context_.MapComponent(&c, &copy);
      pending_.push_back({&c, &copy, type});
    }
    for (const Transform* child : from.children()) {
      const GameObject& o = child->gameObject();
      if (o.isDestroying()) continue;
      GameObject& copy = world_.CreateObject(o.name(), &to, MakeTransform(o));
      // Sets only the child's own flag in effect: the inactive root above keeps the whole copy
      // inactive until Clone finishes.
      copy.SetActive(o.activeSelf());
      CopyObject(o, copy);
    }
  }

  const ComponentRegistry& registry_;
  World& world_;
  // This and pending_ are filled by Clone and not cleared, so a Cloner serves a single call.
  CloneContext context_;
  std::vector<Pending> pending_;
};

}  // namespace

GameObject& Instantiate(const Template& source, World& world, Transform* parent) {
  return Cloner(source.library().registry(), world).Clone(source.root(), parent);
}

GameObject& Instantiate(const GameObject& original, const ComponentRegistry& registry, World& world, Transform* parent) {
  return Cloner(registry, world).Clone(original, parent);
}

GameObject& Instantiate(const GameObject& original, const ComponentRegistry& registry, Transform* parent) {
  // The copy is made in the original's world, so a parent from a different world makes Clone
  // throw.
  return Cloner(registry, original.world()).Clone(original, parent);
}

}  // namespace engine
