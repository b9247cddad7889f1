#pragma once
// engine::ComponentRegistry — the table of component types that templates may name and that
// the cloner can copy. Each type is added once, by name, next to the module that defines it:
//
//   void RegisterRenderComponents(engine::ComponentRegistry& r) {
//     r.Add<MeshRenderer>("MeshRenderer");
//     r.Add<Light>("Light");
//   }
//
// A registered type is a Component, default-constructible, with a static
//   void VisitFields(engine::FieldVisitor&, T&)
// (see FieldVisitor.h). Add checks the field list once: names unique and not "enabled" (the
// key templates use for Component::enabled), every field a member of the object.

#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/FieldVisitor.h"

namespace engine {

/// One registered component type.
struct ComponentType {
  std::string name;
  std::type_index type;
  /// Adds a default-constructed component of this type to `object`.
  Component& (*add)(GameObject& object);
  /// Visits the fields of a component of this type.
  void (*visit)(FieldVisitor& visitor, Component& component);
  /// The field names in declaration order.
  std::vector<std::string> fields;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  /// Registers T under `name`. std::logic_error when the name or the type is taken, or when
  /// T's field list breaks a rule.
  template <class T>
  void Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Only components can be registered");
    static_assert(std::default_initializable<T>, "A registered component needs a default constructor");
    static_assert(HasVisitFields<T>, "A registered component needs static void VisitFields(engine::FieldVisitor&, T&)");
    ComponentType type{std::move(name), typeid(T),
                       [](GameObject& object) -> Component& { return object.AddComponent<T>(); },
                       [](FieldVisitor& visitor, Component& component) { T::VisitFields(visitor, static_cast<T&>(component)); },
                       {}};
    auto sample = std::make_unique<T>();
    AddType(std::move(type), *sample, sample.get(), sizeof(T));
  }

  /// The type registered under `name`, nullptr when none.
  const ComponentType* Find(std::string_view name) const;
  /// The type registered for exactly this C++ type, nullptr when none.
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* Find(const Component& component) const { return Find(typeid(component)); }
  /// Every registered type, in registration order.
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  /// A readable name for any component type: its registered name, else its C++ name.
  std::string NameOf(std::type_index type) const;

 private:
  void AddType(ComponentType type, Component& sample, const void* begin, std::size_t size);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, const ComponentType*, std::less<>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
