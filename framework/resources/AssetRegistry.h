#pragma once
// Orvane::AssetRegistry<T> — the name index behind MaterialsManager, MeshesManager and
// SpritesManager: every item in load order and a map from name to item, with the registries'
// exact failure texts.
//
//   AssetRegistry<engine::Material> materials("Material");
//   materials.Add(gold);                 // std::invalid_argument on a second "Gold"
//   materials.Get("Gold");               // std::out_of_range when absent
//
// The items are owned elsewhere (the manager keeps them for the process).

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

template <class T>
class AssetRegistry {
 public:
  /// `kind` begins every message: "Material" -> "Material with name <b>Gold</b> did not found".
  explicit AssetRegistry(std::string kind) : kind_(std::move(kind)) {}

  /// Appends `item` under `name`; std::invalid_argument "<kind> with name <b>" + name +
  /// "</b> already added to the dictionary" when the name is taken.
  void Add(std::string name, T& item) {
    if (byName_.contains(name)) throw std::invalid_argument(DuplicateMessage(name));
    items_.push_back(&item);
    byName_.emplace(std::move(name), &item);
  }
  /// The item named `name`; std::out_of_range "<kind> with name <b>" + name + "</b> did not found".
  T& Get(std::string_view name) const {
    if (T* item = Find(name)) return *item;
    throw std::out_of_range(kind_ + " with name <b>" + std::string(name) + "</b> did not found");
  }
  /// The item named `name`, or null.
  T* Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
  }
  /// Every item, in the order added.
  std::span<T* const> Items() const { return items_; }
  std::size_t Count() const { return items_.size(); }
  void Clear() {
    items_.clear();
    byName_.clear();
  }

  std::string DuplicateMessage(std::string_view name) const {
    return kind_ + " with name <b>" + std::string(name) + "</b> already added to the dictionary";
  }

 private:
  std::string kind_;
  std::vector<T*> items_;
  std::map<std::string, T*, std::less<>> byName_;
};

}  // namespace Orvane
