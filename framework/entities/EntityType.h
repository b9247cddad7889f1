#pragma once
// Orvane::EntityType — an entity class given as a value, where an operation takes a type
// argument (PoolsManager::GetPool(type)). It carries what C++ cannot find at run time from a
// type_info alone: whether an entity is of the class or of a subclass.
//
//   PoolsManager::GetPool(EntityType::Of<Player>());

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Orvane {

namespace Entities {
class Node;
}  // namespace Entities

struct EntityType {
  const std::type_info* type = &typeid(void);
  /// Whether the entity is of this class or a subclass.
  bool (*isA)(const Entities::Node& entity) = nullptr;

  template <class T>
  static EntityType Of() {
    return {&typeid(T), [](const Entities::Node& entity) {
              if constexpr (std::is_base_of_v<T, Entities::Node>) {
                return true;  // every node is one (a cast would compare a reference's address to null)
              } else {
                return dynamic_cast<const T*>(&entity) != nullptr;
              }
            }};
  }
  std::type_index index() const { return *type; }
  /// The class's full name, dotted: "Orvane.Application.Entities.Player".
  std::string FullName() const;
};

/// The dotted full name of a C++ type ("Orvane::Entities::Node" -> "Orvane.Entities.Node").
std::string FullTypeName(const std::type_info& type);

}  // namespace Orvane
