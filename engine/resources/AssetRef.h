#pragma once
// engine::AssetRef<T>, engine::AssetResolvers — fields that name an asset (a material, a mesh,
// a sprite, a clip) and the look-ups that turn names into assets.
//
// In YAML an asset reference is its name: `material: Gold`, or ~ for none. Each asset module
// installs a resolver for its type before templates are loaded. With no resolver installed for
// T, an AssetRef<T> keeps only its name (get() is nullptr); with one installed, a name it does
// not know is an error naming the file, line and field.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/resources/FieldContext.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string name, T* asset = nullptr) : name_(std::move(name)), asset_(asset) {}

  /// The name as written; "" for none.
  const std::string& name() const { return name_; }
  /// The asset, nullptr when none or not resolved (no resolver was installed at load time).
  T* get() const { return asset_; }
  T* operator->() const { return asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  bool empty() const { return name_.empty(); }
  bool operator==(const AssetRef&) const = default;

 private:
  std::string name_;
  T* asset_ = nullptr;
};

class AssetResolvers {
 public:
  struct Resolver {
    std::string kind;  ///< in messages: "material"
    std::function<void*(std::string_view name)> find;
  };

  /// Installs (or replaces) the look-up for assets of type T; `find` returns nullptr for a name
  /// it does not know. `kind` names the asset kind in messages ("material").
  template <class T>
  void Install(std::string kind, std::function<T*(std::string_view name)> find) {
    Set(typeid(T*), Resolver{std::move(kind), [f = std::move(find)](std::string_view name) -> void* {
                               return static_cast<void*>(f(name));
                             }});
  }
  /// Removes the look-up for T.
  template <class T>
  void Uninstall() {
    Remove(typeid(T*));
  }
  template <class T>
  bool Has() const {
    return Get(typeid(T*)) != nullptr;
  }
  /// The look-up for a type given as typeid(T*), nullptr when none.
  const Resolver* Get(std::type_index pointerType) const;

 private:
  void Set(std::type_index pointerType, Resolver resolver);
  void Remove(std::type_index pointerType);

  std::vector<std::pair<std::type_index, Resolver>> resolvers_;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static void Load(AssetRef<T>& ref, const YamlNode& node, LoadContext& context) {
    ref = AssetRef<T>();
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "an asset name");
    ref = AssetRef<T>(std::string(node.Scalar()), static_cast<T*>(context.ResolveAsset(node, typeid(T*))));
  }
  static void Copy(AssetRef<T>& destination, const AssetRef<T>& source, CloneContext&) { destination = source; }
  static void Dump(const AssetRef<T>& ref, DumpContext& context) {
    if (ref.empty()) {
      context.Null();
    } else {
      context.String(ref.name());
    }
  }
};

/// FieldTraits for a plain pointer to an asset (`T` may be const), for components that keep
/// the pointer itself: loaded through the resolver for the non-const T (none without one),
/// dumped as the name `nameOf` gives. Specialise with it:
///   template <> struct FieldTraits<const Sprite*> : AssetPointerTraits<const Sprite, &SpriteName> {};
template <class T, const std::string& (*nameOf)(const std::remove_const_t<T>&)>
struct AssetPointerTraits {
  static void Load(T*& asset, const YamlNode& node, LoadContext& context) {
    asset = nullptr;
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "an asset name");
    asset = static_cast<T*>(context.ResolveAsset(node, typeid(std::remove_const_t<T>*)));
  }
  static void Copy(T*& destination, T* const& source, CloneContext&) { destination = source; }
  static void Dump(T* const& asset, DumpContext& context) {
    if (asset == nullptr) {
      context.Null();
    } else {
      context.String(nameOf(*asset));
    }
  }
};

}  // namespace engine
