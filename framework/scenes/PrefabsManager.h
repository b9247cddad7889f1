#pragma once
// Orvane::Managers::PrefabsManager — entity templates by path under "Prefabs", cloned into the
// scene and tracked until they are destroyed.
//
// A template "of type T" is one whose root object carries an entity of type T (or of a subclass).
// Instantiate copies it into the active world at the scene root, drops any "(Clone)" from the
// copy's name, creates it (Create(true)), subscribes its state methods and records it; pooled
// entities never come this way (see PoolsManager).
//
//   auto& camera = PrefabsManager::Instantiate<Entities::Camera>("Cameras/camera.main");
//   auto& block = PrefabsManager::Instantiate(*levels.blocks[0]);   // a template's entity
//   PrefabsManager::ClearPrefabs<Element>();   // destroys every clone that is an Element
//
// Failures: Instantiate<T>(path) with nothing of type T at the path is std::invalid_argument
// ("The Object you want to instantiate is null.", with the path) and a missing file an
// engine::ResourceError naming it; Instantiate<T>() with no template of type T is
// std::out_of_range. Main thread only.

#include <algorithm>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/entities/Node.h"
#include "framework/kernel/StaticInitialization.h"
#include "framework/resources/Templates.h"

namespace Orvane::Managers {

class PrefabsManager : public StaticInitialization<PrefabsManager> {
 public:
  static constexpr std::string_view prefabsPath = Templates::prefabsFolder;

  /// A prepared copy of `reference` (a template's entity, or a live one): cloned with its object
  /// and children into the scene, renamed without "(Clone)", created, subscribed, recorded.
  template <class T>
  static T& Instantiate(T& reference) {
    return static_cast<T&>(Prepare(CloneOf(reference)));
  }
  /// Instantiate of the T on the root of the template at "Prefabs/" + path.
  template <class T>
  static T& Instantiate(std::string_view path) {
    const engine::GameObject& root = RootAt(path);
    T* reference = root.GetComponent<T>();
    if (reference == nullptr) throw std::invalid_argument(NothingToInstantiate(path));
    return Instantiate(*reference);
  }
  /// Instantiate of the first template of type T under "Prefabs".
  template <class T>
  static T& Instantiate() {
    const std::vector<T*> prefabs = GetPrefabs<T>();
    if (prefabs.empty()) throw std::out_of_range("Index was outside the bounds of the array.");
    return Instantiate(*prefabs.front());
  }

  /// For each path in order, the entity of every template of type T under "Prefabs/" + path, in
  /// the store's order.
  template <class T>
  static std::vector<T*> GetPrefabs(std::span<const std::string_view> pathes) {
    std::vector<T*> found;
    for (std::string_view path : pathes) {
      const std::vector<T*> some = Templates::OfType<T>(Folder(path));
      found.insert(found.end(), some.begin(), some.end());
    }
    return found;
  }
  template <class T>
  static std::vector<T*> GetPrefabs(std::initializer_list<std::string_view> pathes) {
    return GetPrefabs<T>(std::span<const std::string_view>(pathes.begin(), pathes.size()));
  }
  /// Every template of type T under "Prefabs".
  template <class T>
  static std::vector<T*> GetPrefabs() {
    return GetPrefabs<T>({std::string_view()});
  }
  static std::vector<Entities::Node*> GetPrefabs(std::span<const std::string_view> pathes) {
    return GetPrefabs<Entities::Node>(pathes);
  }
  static std::vector<Entities::Node*> GetPrefabs(std::initializer_list<std::string_view> pathes) {
    return GetPrefabs<Entities::Node>(pathes);
  }
  static std::vector<Entities::Node*> GetPrefabs() { return GetPrefabs<Entities::Node>(); }

  /// DestroyElement on every recorded clone that is a T (or a subclass), in creation order.
  template <class T>
  static void ClearPrefabs() {
    const std::vector<Entities::Node*> clones = Instances();
    for (Entities::Node* clone : clones)
      if (IsRecorded(*clone) && dynamic_cast<T*>(clone) != nullptr) DestroyElement(*clone);
  }
  /// Unsubscribes and disposes `element`, destroys its object (at the end of the frame) and stops
  /// recording it and every recorded clone below it.
  static void DestroyElement(Entities::Node& element);

  /// The recorded clones, in creation order.
  static const std::vector<Entities::Node*>& Instances();
  static bool IsRecorded(const Entities::Node& element);

 private:
  friend StaticInitialization<PrefabsManager>;
  static void Initialize() {}

  // The copy of `reference` in a new clone of its object.
  static Entities::Node& CloneOf(Entities::Node& reference);
  static Entities::Node& Prepare(Entities::Node& clone);
  static const engine::GameObject& RootAt(std::string_view path);
  static std::string Folder(std::string_view path);
  static std::string NothingToInstantiate(std::string_view path);
};

}  // namespace Orvane::Managers
