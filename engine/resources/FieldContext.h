#pragma once
// The contexts that field kinds talk to while they are loaded, cloned or dumped. Field kinds
// (FieldKinds.h and the reference holders) are written against these; the template loader,
// the cloner and the dumper provide them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/resources/FieldVisitor.h"
#include "engine/resources/YamlDocument.h"

namespace engine {

class AssetResolvers;
class Component;
class GameObject;
class TemplateRef;

/// What a loader does with keys that name no field.
enum class UnknownFields : std::uint8_t {
  Error,   ///< refuse them, naming the key (templates: hand-written files, so typos show)
  Ignore,  ///< skip them (settings, where old files may carry keys that are gone)
};

struct LoadOptions {
  UnknownFields unknownFields = UnknownFields::Error;
  /// Also read "y" and "n" as booleans (next to true/false, yes/no, on/off).
  bool singleLetterBooleans = false;
  /// Look-ups for AssetRef fields; nullptr leaves every AssetRef unresolved (name only).
  const AssetResolvers* assets = nullptr;
};

/// Where a reference read from YAML goes once its target object is known.
struct ReferenceSlot {
  void* field = nullptr;
  /// Stores `target` (or its component) in the field; false when it lacks the component.
  bool (*assign)(void* field, GameObject& target) = nullptr;
  /// The component type wanted; typeid(void) for a reference to the object itself.
  std::type_index component = typeid(void);
};

class LoadContext {
 public:
  /// `rootName` begins every field path in messages ("Button" → "Button.scale").
  explicit LoadContext(std::string rootName, LoadOptions options = {});
  virtual ~LoadContext() = default;
  LoadContext(const LoadContext&) = delete;
  LoadContext& operator=(const LoadContext&) = delete;

  const LoadOptions& options() const { return options_; }

  /// Throws ResourceError "file:line: field "path": expected <what>, got <node>".
  [[noreturn]] void Expected(const YamlNode& node, std::string_view what) const;
  /// Throws ResourceError "file:line: field "path": <message>".
  [[noreturn]] void Fail(const YamlNode& node, std::string_view message) const;
  /// The dotted path of the field being loaded: "Button.style.colors[2]".
  const std::string& fieldPath() const { return path_; }

  /// Extends the field path for the life of the scope.
  class Scope {
   public:
    Scope(LoadContext& context, std::string_view name) : context_(context), length_(context.Push(name)) {}
    Scope(LoadContext& context, std::size_t index) : context_(context), length_(context.Push(index)) {}
    ~Scope() { context_.path_.resize(length_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& context_;
    std::size_t length_;
  };

  /// Loads a record's fields from a map: each key into the field of that name (null keeps
  /// every value). `reservedKey` is skipped (the caller reads it). Unknown keys follow options().
  void LoadRecord(const YamlNode& node, void* record, VisitFieldsFn visit, std::string_view reservedKey = {});
  /// The asset named by the scalar `node` through the resolver for `type`; nullptr when no
  /// resolver is installed. ResourceError when the installed resolver does not know the name.
  void* ResolveAsset(const YamlNode& node, std::type_index type);

  /// Takes a reference to an object of the template being loaded; resolved once the whole
  /// hierarchy exists. Outside templates this fails: references need a hierarchy.
  virtual void DeferReference(const YamlNode& node, const ReferenceSlot& slot);
  /// Fills a TemplateRef from a template path. Outside templates this fails.
  virtual void LoadTemplateRef(const YamlNode& node, TemplateRef& out);

 protected:
  /// Prefix of every message after the location, e.g. "object \"Coin/Glow\", ".
  void SetSubject(std::string subject) { subject_ = std::move(subject); }
  void SetRootName(std::string rootName) { path_ = std::move(rootName); }
  /// "file:line: <subject>field "path": <message>" as a ResourceError.
  [[noreturn]] void FailAt(const YamlNode& node, const std::string& path, std::string_view message) const;

 private:
  std::size_t Push(std::string_view name);
  std::size_t Push(std::size_t index);

  LoadOptions options_;
  std::string path_;
  std::string subject_;
};

/// Copies fields from an original to its clone and maps references into the copied hierarchy.
class CloneContext {
 public:
  CloneContext() = default;
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  /// The clone of `object` when it was copied in this operation; otherwise `object` itself.
  GameObject* Remap(GameObject* object) const;
  Component* Remap(Component* component) const;
  /// Copies every field of a record of the type that `visit` visits.
  void CopyRecord(void* destination, const void* source, VisitFieldsFn visit);

  // Used by the cloner: pairs are added while the hierarchy is copied, then Seal() sorts them.
  void MapObject(const GameObject* original, GameObject* clone) { objects_.emplace_back(original, clone); }
  void MapComponent(const Component* original, Component* clone) { components_.emplace_back(original, clone); }
  void Seal();
  void Reserve(std::size_t objects, std::size_t components);

 private:
  std::vector<std::pair<const GameObject*, GameObject*>> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
  std::vector<FieldRef> scratch_;  // source fields of the records being copied, innermost last
};

/// Writes field values as YAML flow text (the template format), for debugging and tests.
class DumpContext {
 public:
  /// `owner` is the object whose fields are written (references are written relative to it);
  /// `root` is the top of the hierarchy being dumped (references outside it are marked).
  explicit DumpContext(std::string& out, const GameObject* owner = nullptr, const GameObject* root = nullptr)
      : out_(out), owner_(owner), root_(root) {}

  void Raw(std::string_view text) { out_ += text; }
  void Null() { out_ += '~'; }
  void Bool(bool value) { out_ += value ? "true" : "false"; }
  void Integer(long long value);
  void Unsigned(unsigned long long value);
  void Number(float value);
  void Number(double value);
  /// A double-quoted YAML string with escapes.
  void String(std::string_view text);
  /// "{a: 1, b: 2}" from a record's fields.
  void Record(const void* record, VisitFieldsFn visit);
  /// A path to `target` from the owner ("../Body"), "~" for none, or a marked outside path.
  void Reference(const GameObject* target);

 private:
  std::string& out_;
  const GameObject* owner_;
  const GameObject* root_;
};

}  // namespace engine
