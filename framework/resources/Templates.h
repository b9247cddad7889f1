#pragma once
// Orvane::Templates — the application's templates (prefabs): the component types they may name,
// the asset look-ups their AssetRef fields use, and the template library over the content
// store.
//
// Every layer adds its component types once, at load (SubsystemRegistration), before any
// template is read:
//
//   Templates::AddComponentTypes(&RegisterEntityComponents);   // void (engine::ComponentRegistry&)
//
// The asset look-ups for materials, meshes and sprites (MaterialsManager, MeshesManager,
// SpritesManager) are installed when the library is first made; each loads its registry on
// first use. Prototypes live in the library's own world and are never changed; copies go into
// the active world. Main thread only.

#include <span>
#include <string_view>
#include <vector>

namespace engine {
class AssetResolvers;
class ComponentRegistry;
class GameObject;
class Template;
class TemplateLibrary;
class Transform;
}  // namespace engine

namespace Orvane {

class Templates {
 public:
  using ComponentTypes = void (*)(engine::ComponentRegistry& registry);

  /// The root resource folder of every entity template.
  static constexpr std::string_view prefabsFolder = "Prefabs";

  /// Runs `add` on the registry unless this same function already ran (so a table added by a
  /// load phase and again by a test is added once).
  static void AddComponentTypes(ComponentTypes add);
  /// The component types templates may name and copies are made with.
  static engine::ComponentRegistry& Components();
  /// The asset look-ups of AssetRef fields.
  static engine::AssetResolvers& Assets();
  /// The library over ContentStore::Get(), then ContentStore::Generated() (templates the build
  /// expands, such as the level blocks), made on first use.
  static engine::TemplateLibrary& Library();

  /// Every template of `folder` and its subfolders ("" is the whole store), in the store's order.
  /// Each folder is listed once per run (the content does not change while it runs).
  static std::vector<const engine::Template*> LoadAll(std::string_view folder);
  /// The template at `path`; engine::ResourceError naming the path when there is none.
  static const engine::Template& Load(std::string_view path);
  /// For each template of LoadAll(folder) whose root object carries a T (or a T subclass), that
  /// component of the prototype, in the store's order.
  template <class T>
  static std::vector<T*> OfType(std::string_view folder);

  /// A copy of `original` (a prototype or a live object) in the active world, as the last child
  /// of `parent` (a root when null).
  static engine::GameObject& Instantiate(const engine::GameObject& original, engine::Transform* parent = nullptr);

  /// Forgets the library, the registry and the look-ups (tests that change the content folder).
  static void Reset();
};

}  // namespace Orvane

#include "framework/resources/TemplatesOfType.h"
