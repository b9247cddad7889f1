#pragma once
// engine::TemplateLibrary — loads templates by resource path and keeps each one, parsed, for
// the library's lifetime. Templates are YAML files of the store ("Prefabs/UI/button" is
// "Prefabs/UI/button.yaml"). Every failure is a ResourceError naming the file, the line and
// the field, and saying what was expected; a failed load caches nothing.
//
// The prototypes live in a world of the library's own that never runs and is never the
// active world; their components are never awoken.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/FieldContext.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class ResourceStore;
class Template;
class Transform;
class World;
class YamlNode;

class TemplateLibrary {
 public:
  /// `registry` names the component types templates may use; `store` is where templates are
  /// read from (nullptr: only LoadFromText works); `assets` resolves AssetRef fields
  /// (nullptr: they keep names only). All three must outlive the library, and the library
  /// must outlive every TemplateRef read through it.
  explicit TemplateLibrary(const ComponentRegistry& registry, const ResourceStore* store = nullptr,
                           const AssetResolvers* assets = nullptr);
  /// Adds a store searched after the first one (the content a build generated). A path both
  /// stores hold is read from the first; LoadAll lists both, merged in path order.
  void AddFallbackStore(const ResourceStore* store) { fallback_ = store; }
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  /// The template at `path`, loaded on first use and cached.
  const Template& Load(std::string_view path);
  /// Every template in `folder` and its subfolders, in the store's order (sorted by path).
  std::vector<const Template*> LoadAll(std::string_view folder);
  /// Parses `text` as the template at `path` (file name `path` + ".yaml") and caches it; for
  /// tools and tests. ResourceError when `path` is already loaded.
  const Template& LoadFromText(std::string_view path, std::string_view text);
  /// The template at `path` if it is loaded, else nullptr.
  const Template* FindLoaded(std::string_view path) const;

  const ComponentRegistry& registry() const { return registry_; }

 private:
  friend class TemplateLoader;

  const Template& Build(std::string path, std::string file, std::string_view text);
  // Loads a template that another one nests, refusing cycles; `at` is the referring key.
  const Template& LoadNested(std::string_view path, const YamlNode& at);
  // Checks that `path` names a template file without loading it.
  void CheckExists(std::string_view path, const YamlNode& at, const LoadContext& context);

  const ComponentRegistry& registry_;
  const ResourceStore* store_;
  const ResourceStore* fallback_ = nullptr;
  // The store that holds `path`: the first, else the fallback when it has it.
  const ResourceStore& StoreFor(std::string_view path) const;
  LoadOptions options_;
  std::unique_ptr<World> world_;
  GameObject* holder_ = nullptr;  // inactive parent of every prototype
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::vector<std::string> loading_;  // paths being loaded, outermost first
};

}  // namespace engine
