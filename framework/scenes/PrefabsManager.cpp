/*
 * Turns template entities into live ones and keeps one shared list of the clones. Instantiate
 * passes through CloneOf, which copies the whole object and finds the matching entity on the copy,
 * then Prepare, which makes it live and records it. The list holds plain pointers, so a recorded
 * clone must be destroyed through DestroyElement, called on it or on an element above it.
 */
#include "framework/scenes/PrefabsManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"

namespace Orvane::Managers {
namespace {

std::vector<Entities::Node*>& TheInstances() {
  static std::vector<Entities::Node*> instances;
  return instances;
}

bool IsAtOrBelow(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* at = &t; at != nullptr; at = at->parent())
    if (at == &root) return true;
  return false;
}

}  // namespace

Entities::Node& PrefabsManager::CloneOf(Entities::Node& reference) {
  const engine::GameObject& clone = Templates::Instantiate(reference.gameObject());
  const auto& originals = reference.gameObject().components();
  // Matched by position, relying on the copy keeping the component order; a look-up by type could
  // return another entity when the object carries several.
  for (std::size_t i = 0; i < originals.size(); ++i) {
    if (originals[i].get() != &reference) continue;
    if (auto* node = dynamic_cast<Entities::Node*>(clone.components().at(i).get())) return *node;
    break;
  }
  throw std::logic_error("The clone of \"" + reference.gameObject().name() + "\" lost its entity");
}

Entities::Node& PrefabsManager::Prepare(Entities::Node& clone) {
  EnsureInitialized();
  // The engine names copies as their originals; the suffix goes in case a name carries it.
  std::string name = clone.gameObject().name();
  // The search resumes where the text was cut, so "a(Clone)(Clone)" loses both suffixes at index 1
  // and becomes "a".
  for (std::size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)", at)) name.erase(at, 7);
  clone.gameObject().SetName(std::move(name));
  clone.Create(true);
  clone.Subscribe();
  clone.HideInHierarchy();
  TheInstances().push_back(&clone);
  return clone;
}

const engine::GameObject& PrefabsManager::RootAt(std::string_view path) { return Templates::Load(Folder(path)).root(); }

std::string PrefabsManager::Folder(std::string_view path) {
  // "Cameras/x" gives "Prefabs/Cameras/x"; an empty path gives "Prefabs" with no trailing slash,
  // which is how GetPrefabs() covers the whole folder.
  std::string folder(prefabsPath);
  if (!path.empty()) folder += "/" + std::string(path);
  return folder;
}

std::string PrefabsManager::NothingToInstantiate(std::string_view path) {
  return "The Object you want to instantiate is null. (\"" + Folder(path) +
         "\" holds no template of the type asked for)";
}

void PrefabsManager::DestroyElement(Entities::Node& element) {
  EnsureInitialized();
  element.Unsubscribe();
  element.Dispose();
  engine::GameObject& object = element.gameObject();
  // Clones recorded below it go with it; their records must not outlive them.
  std::vector<Entities::Node*>& instances = TheInstances();
  // This can drop several entries at once, the element's own included, which is why ClearPrefabs
  // walks a copy of the list and asks IsRecorded before each clone.
  std::erase_if(instances, [&object](Entities::Node* instance) {
    return IsAtOrBelow(instance->transform(), object.transform());
  });
  object.world().Destroy(object);
}

const std::vector<Entities::Node*>& PrefabsManager::Instances() { return TheInstances(); }

bool PrefabsManager::IsRecorded(const Entities::Node& element) {
  const std::vector<Entities::Node*>& instances = TheInstances();
  // Compares addresses only; the element itself is not read.
  return std::find(instances.begin(), instances.end(), &element) != instances.end();
}

}  // namespace Orvane::Managers
