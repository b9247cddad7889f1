#pragma once
// engine::ObjectRef, engine::ComponentRef<T> — fields that point at another object of the same
// hierarchy, or at a component on it.
//
// In a template a reference is a path from the object that holds the component:
//   "."  the object itself            ".."        its parent
//   "Body/Head"  a descendant          "../Arm"    a sibling
//   "/"  the template's root           "/Body"     a path from the root
// and ~ (or no key) for none. A ComponentRef<T> names the object; the first T on it is taken,
// and an object without one is an error. References are resolved once the whole template is
// built, so they may point forwards. When a hierarchy is cloned, references to objects inside
// it are remapped to the copies; references to anything outside are kept as they are.
// The pointed-at object must stay alive while the reference is used.

#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/resources/FieldContext.h"

namespace engine {

class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(GameObject* object) : object_(object) {}

  GameObject* get() const { return object_; }
  GameObject* operator->() const { return object_; }
  GameObject& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const ObjectRef&) const = default;

 private:
  GameObject* object_ = nullptr;
};

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(T* component) : component_(component) {}

  T* get() const { return component_; }
  T* operator->() const { return component_; }
  T& operator*() const { return *component_; }
  explicit operator bool() const { return component_ != nullptr; }
  bool operator==(const ComponentRef&) const = default;

 private:
  T* component_ = nullptr;
};

template <>
struct FieldTraits<ObjectRef> {
  static void Load(ObjectRef& ref, const YamlNode& node, LoadContext& context) {
    ref = ObjectRef();
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "a path to an object of the template (\"../Body\")");
    ReferenceSlot slot;
    slot.field = &ref;
    slot.assign = [](void* field, GameObject& target) {
      *static_cast<ObjectRef*>(field) = ObjectRef(&target);
      return true;
    };
    context.DeferReference(node, slot);
  }
  static void Copy(ObjectRef& destination, const ObjectRef& source, CloneContext& context) {
    destination = ObjectRef(context.Remap(source.get()));
  }
  static void Dump(const ObjectRef& ref, DumpContext& context) { context.Reference(ref.get()); }
};

template <class T>
struct FieldTraits<ComponentRef<T>> {
  static void Load(ComponentRef<T>& ref, const YamlNode& node, LoadContext& context) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentRef<T> needs a component type");
    ref = ComponentRef<T>();
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "a path to an object of the template (\"../Body\")");
    ReferenceSlot slot;
    slot.field = &ref;
    slot.assign = [](void* field, GameObject& target) {
      T* component = target.GetComponent<T>();
      *static_cast<ComponentRef<T>*>(field) = ComponentRef<T>(component);
      return component != nullptr;
    };
    slot.component = typeid(T);
    context.DeferReference(node, slot);
  }
  static void Copy(ComponentRef<T>& destination, const ComponentRef<T>& source, CloneContext& context) {
    Component* remapped = context.Remap(static_cast<Component*>(source.get()));
    destination = ComponentRef<T>(dynamic_cast<T*>(remapped));
  }
  static void Dump(const ComponentRef<T>& ref, DumpContext& context) {
    context.Reference(ref ? &ref->gameObject() : nullptr);
  }
};

}  // namespace engine
