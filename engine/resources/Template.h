#pragma once
// engine::Template — one loaded template (prefab): a hierarchy of objects with components,
// parsed once from its YAML file into a prototype. Instantiate (Instantiate.h) copies the
// prototype; it never reads the file again. The format is described in docs/templates.md.

#include <string>

namespace engine {

class GameObject;
class TemplateLibrary;

class Template {
 public:
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// The resource path it was loaded from: "Prefabs/Items/coin".
  const std::string& path() const { return path_; }
  /// The file: "Prefabs/Items/coin.yaml".
  const std::string& file() const { return file_; }
  /// The prototype's root. It lives, inactive, in the library's own world: read it (its name,
  /// its components: "is this a Camera template?"), do not change it.
  const GameObject& root() const { return *root_; }
  TemplateLibrary& library() const { return *library_; }

 private:
  friend class TemplateLibrary;
  Template(TemplateLibrary& library, std::string path, std::string file, GameObject& root)
      : library_(&library), path_(std::move(path)), file_(std::move(file)), root_(&root) {}

  TemplateLibrary* library_;
  std::string path_;
  std::string file_;
  GameObject* root_;
};

}  // namespace engine
