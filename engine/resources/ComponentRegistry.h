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
// key templates use for Component::enabled), every field a member of the object. A type may
// also have a static
//   void AfterLoad(T&)
// called once its fields are loaded from a template or copied by the cloner (references
// resolved), for types that derive or check state from their fields: a std::invalid_argument
// or std::out_of_range it throws while a template loads becomes an error at the component's line.
// And a static
//   void AfterCopy(T& copy, const T& original)
// runs on each copy the cloner makes, after the fields are copied and before AfterLoad, for
// types that own something the field copy only points to (the copy makes its own).
//
// Transform types (subclasses of Transform, such as a UI rectangle) are added with AddTransform.
// A transform keeps derived values behind setters, so it is read and written through a proxy:
//
//   struct Fields { Vector2 size; static void VisitFields(engine::FieldVisitor&, Fields&); };
//   static Fields ReadFields(const T&);
//   static void ApplyFields(T&, const Fields&);   // also re-derives what depends on them
//
// Templates name it under the object key "transform:" ({TypeName: {fields}}); the cloner makes
// copies with the same transform type and copies its Fields after the local position, rotation
// and scale. Transform fields are values: they cannot hold object or component references.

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
#include "engine/core/Transform.h"
#include "engine/resources/FieldContext.h"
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
  /// T::AfterLoad when T has one, else nullptr.
  void (*afterLoad)(Component& component) = nullptr;
  /// T::AfterCopy when T has one, else nullptr.
  void (*afterCopy)(Component& copy, const Component& original) = nullptr;
};

/// One registered transform type (a subclass of Transform).
struct TransformType {
  std::string name;
  std::type_index type;
  /// A default-constructed transform of this type, for World::CreateObject.
  std::unique_ptr<Transform> (*create)();
  /// Loads fields from a YAML map over the transform's current ones (missing keys keep theirs).
  void (*load)(Transform& transform, const YamlNode& fields, LoadContext& context);
  /// Copies the fields of `source` (of this type) onto `destination` (of this type).
  void (*copy)(Transform& destination, const Transform& source, CloneContext& context);
  /// Writes the fields as a YAML flow map.
  void (*dump)(const Transform& transform, DumpContext& context);
  /// The field names in declaration order.
  std::vector<std::string> fields;
};

/// A type with a static void AfterLoad(T&).
template <class T>
concept HasAfterLoad = requires(T& object) { T::AfterLoad(object); };

/// A type with a static void AfterCopy(T& copy, const T& original).
template <class T>
concept HasAfterCopy = requires(T& copy, const T& original) { T::AfterCopy(copy, original); };

/// A transform type as AddTransform wants it.
template <class T>
concept TransformWithFields = std::is_base_of_v<Transform, T> && std::default_initializable<T> &&
                              HasVisitFields<typename T::Fields> &&
                              requires(T& t, const T& ct, const typename T::Fields& f) {
                                { T::ReadFields(ct) } -> std::same_as<typename T::Fields>;
                                T::ApplyFields(t, f);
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
                       {},
                       nullptr,
                       nullptr};
    if constexpr (HasAfterLoad<T>) type.afterLoad = [](Component& c) { T::AfterLoad(static_cast<T&>(c)); };
    if constexpr (HasAfterCopy<T>) {
      type.afterCopy = [](Component& copy, const Component& original) {
        T::AfterCopy(static_cast<T&>(copy), static_cast<const T&>(original));
      };
    }
    auto sample = std::make_unique<T>();
    AddType(std::move(type), *sample, sample.get(), sizeof(T));
  }

  /// Registers the transform type T under `name` (see the top of this file). std::logic_error
  /// when the name or the type is taken, or when T::Fields breaks a field rule.
  template <class T>
  void AddTransform(std::string name) {
    static_assert(std::is_base_of_v<Transform, T> && !std::is_same_v<Transform, T>,
                  "Only subclasses of engine::Transform are transform types");
    static_assert(TransformWithFields<T>,
                  "A transform type needs a default constructor, a nested struct Fields with a static VisitFields, "
                  "static Fields ReadFields(const T&) and static void ApplyFields(T&, const Fields&)");
    using F = typename T::Fields;
    TransformType type{
        std::move(name),
        typeid(T),
        []() -> std::unique_ptr<Transform> { return std::make_unique<T>(); },
        [](Transform& t, const YamlNode& node, LoadContext& context) {
          F fields = T::ReadFields(static_cast<const T&>(t));
          context.LoadRecord(node, &fields, &VisitFieldsOf<F>);
          T::ApplyFields(static_cast<T&>(t), fields);
        },
        [](Transform& destination, const Transform& source, CloneContext& context) {
          const F from = T::ReadFields(static_cast<const T&>(source));
          F to = T::ReadFields(static_cast<const T&>(destination));
          context.CopyRecord(&to, &from, &VisitFieldsOf<F>);
          T::ApplyFields(static_cast<T&>(destination), to);
        },
        [](const Transform& t, DumpContext& context) {
          const F fields = T::ReadFields(static_cast<const T&>(t));
          context.Record(&fields, &VisitFieldsOf<F>);
        },
        {}};
    F sample{};
    AddTransformType(std::move(type), &sample, &VisitFieldsOf<F>, sizeof(F));
  }

  /// The type registered under `name`, nullptr when none.
  const ComponentType* Find(std::string_view name) const;
  /// The type registered for exactly this C++ type, nullptr when none.
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* Find(const Component& component) const { return Find(typeid(component)); }
  /// Every registered type, in registration order.
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  /// The transform type registered under `name`, nullptr when none.
  const TransformType* FindTransform(std::string_view name) const;
  /// The transform type registered for exactly this C++ type, nullptr when none.
  const TransformType* FindTransform(std::type_index type) const;
  /// Every registered transform type, in registration order.
  const std::vector<std::unique_ptr<TransformType>>& transformTypes() const { return transformTypes_; }

  /// A readable name for any component or transform type: its registered name, else its C++ name.
  std::string NameOf(std::type_index type) const;

 private:
  void AddType(ComponentType type, Component& sample, const void* begin, std::size_t size);
  void AddTransformType(TransformType type, void* sampleFields, VisitFieldsFn visit, std::size_t size);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, const ComponentType*, std::less<>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
  std::vector<std::unique_ptr<TransformType>> transformTypes_;
  std::map<std::string, const TransformType*, std::less<>> transformsByName_;
  std::unordered_map<std::type_index, const TransformType*> transformsByType_;
};

}  // namespace engine
