#pragma once
// engine::FieldVisitor — the one description of a type's fields that drives loading (from YAML),
// cloning (copy with reference remapping) and the debug dump.
//
// A component or record type lists its fields once, in a static function:
//
//   struct Spin : engine::Component {
//     float speed = 90.0f;
//     engine::Vector3 axis = engine::Vector3::Up();
//     static void VisitFields(engine::FieldVisitor& v, Spin& c) {
//       v.Field("speed", c.speed);
//       v.Field("axis", c.axis);
//     }
//   };
//
// Rules: every field is a member of the visited object; names are unique within the type;
// VisitFields visits the same fields in the same order for every instance (no conditions);
// a derived type calls its base's VisitFields first. ComponentRegistry::Add checks the first
// three when a component type is registered.
//
// Field kinds (FieldKinds.h, ObjectRef.h, AssetRef.h, TemplateRef.h): integers, float, double,
// bool, std::string, enums with a name table (ORVANE_ENUM_NAMES), Vector2/3/4, Color,
// Quaternion (Euler degrees), std::vector of any kind, records (types with their own static
// VisitFields), ObjectRef, ComponentRef<T>, AssetRef<T>, TemplateRef.

#include <string_view>

namespace engine {

class YamlNode;
class LoadContext;
class CloneContext;
class DumpContext;
class FieldVisitor;

/// The operations on one field type; made once per type from its FieldTraits.
struct FieldOps {
  void (*load)(void* field, const YamlNode& node, LoadContext& context);
  void (*copy)(void* destination, const void* source, CloneContext& context);
  void (*dump)(const void* field, DumpContext& context);
};

/// One field as a visitor sees it: its address and its type's operations.
struct FieldRef {
  void* address = nullptr;
  const FieldOps* ops = nullptr;
};

/// Calls a type's VisitFields on an object given by address.
using VisitFieldsFn = void (*)(FieldVisitor& visitor, void* object);

/// How values of T are loaded, copied and dumped: static Load(T&, const YamlNode&, LoadContext&),
/// Copy(T&, const T&, CloneContext&) and Dump(const T&, DumpContext&). Specialised per kind.
template <class T>
struct FieldTraits;

/// A type that can be a field.
template <class T>
concept FieldKind = requires(T& value, const T& constValue, const YamlNode& node, LoadContext& load,
                             CloneContext& clone, DumpContext& dump) {
  FieldTraits<T>::Load(value, node, load);
  FieldTraits<T>::Copy(value, constValue, clone);
  FieldTraits<T>::Dump(constValue, dump);
};

/// A type with its own field list (a component or a nested record).
template <class T>
concept HasVisitFields = requires(FieldVisitor& visitor, T& object) { T::VisitFields(visitor, object); };

template <class T>
void VisitFieldsOf(FieldVisitor& visitor, void* object) {
  T::VisitFields(visitor, *static_cast<T*>(object));
}

template <class T>
inline constexpr FieldOps kFieldOps{
    [](void* field, const YamlNode& node, LoadContext& context) {
      FieldTraits<T>::Load(*static_cast<T*>(field), node, context);
    },
    [](void* destination, const void* source, CloneContext& context) {
      FieldTraits<T>::Copy(*static_cast<T*>(destination), *static_cast<const T*>(source), context);
    },
    [](const void* field, DumpContext& context) { FieldTraits<T>::Dump(*static_cast<const T*>(field), context); },
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  /// Declares one field; `name` is its key in YAML. See the rules above.
  template <class T>
  void Field(std::string_view name, T& value) {
    if constexpr (FieldKind<T>) {
      Visit(name, FieldRef{&value, &kFieldOps<T>});
    } else {
      static_assert(FieldKind<T>,
                    "This type cannot be a field: use a number, bool, std::string, an enum with ORVANE_ENUM_NAMES, "
                    "a Vector/Color/Quaternion, std::vector of those, a record with a static VisitFields, "
                    "ObjectRef, ComponentRef<T>, AssetRef<T> or TemplateRef (and include engine/resources/Fields.h)");
    }
  }

 protected:
  virtual void Visit(std::string_view name, FieldRef field) = 0;
};

}  // namespace engine
