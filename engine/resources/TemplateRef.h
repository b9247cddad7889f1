#pragma once
// engine::TemplateRef — a field that names another template by its resource path
// ("Prefabs/Items/coin"). The path is checked when the referring template loads; the template
// it names is loaded on first use, so templates may refer to each other in a circle.

#include <string>

#include "engine/resources/FieldContext.h"

namespace engine {

class Template;
class TemplateLibrary;

class TemplateRef {
 public:
  TemplateRef() = default;
  /// A reference to the template at `path` in `library` (which must outlive the reference).
  TemplateRef(TemplateLibrary& library, std::string path) : library_(&library), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  explicit operator bool() const { return !empty(); }
  /// The template, loaded on first use; ResourceError if it cannot be loaded, std::logic_error
  /// when the reference is empty.
  const Template& Get() const;
  bool operator==(const TemplateRef& other) const { return library_ == other.library_ && path_ == other.path_; }

 private:
  TemplateLibrary* library_ = nullptr;
  std::string path_;
  mutable const Template* cached_ = nullptr;
};

template <>
struct FieldTraits<TemplateRef> {
  static void Load(TemplateRef& ref, const YamlNode& node, LoadContext& context) {
    ref = TemplateRef();
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "a template path (\"Prefabs/Items/coin\")");
    context.LoadTemplateRef(node, ref);
  }
  static void Copy(TemplateRef& destination, const TemplateRef& source, CloneContext&) { destination = source; }
  static void Dump(const TemplateRef& ref, DumpContext& context) {
    if (ref.empty()) {
      context.Null();
    } else {
      context.String(ref.path());
    }
  }
};

}  // namespace engine
