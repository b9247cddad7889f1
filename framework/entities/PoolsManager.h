#pragma once
// Orvane::Managers::PoolsManager — one pool for every poolable template, found by entity type.
//
// At its initialisation (first use, or its turn at start-up) it walks every template under
// "Prefabs" whose entity implements IPoolable, in the store's order, and builds its Pool (which
// makes the template's start elements at once). Pools live for the process and survive resets.
//
//   Player& player = PoolsManager::CreateElement<Player>([](Player& p) { p.SetPosition(start); });
//   for (Sound* sound : PoolsManager::GetPoolsActiveElements<Sound>()) sound->Pause();
//   PoolsManager::ClearPools<Element>();            // every pool whose template is an Element
//
// GetPool<T> finds the pool of exactly T; GetPools<T> every pool whose template is a T or a
// subclass (computed once per T and cached). Failures: a type without a pool is std::out_of_range
// ("Pool of type <b>{full name}</b> is not found." for the EntityType look-ups); two poolable
// templates of the same exact type make the initialisation fail (std::invalid_argument); a random
// pick from nothing is std::out_of_range; a typed cast that does not hold is std::bad_cast. Main
// thread only.

#include <span>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "engine/core/Random.h"
#include "framework/entities/EntityType.h"
#include "framework/entities/Pool.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Entities {
class Node;
}  // namespace Orvane::Entities

namespace Orvane::Managers {

class PoolsManager : public StaticInitialization<PoolsManager> {
 public:
  /// The pool of exactly T; std::out_of_range "The given key was not present in the dictionary."
  template <class T>
  static Pool& GetPool() {
    return PoolOf(typeid(T));
  }
  /// The pool of exactly `type`; std::out_of_range "Pool of type <b>{0}</b> is not found."
  static Pool& GetPool(const EntityType& type);

  /// GetPool<T>().Create<T>(preCreate): `preCreate(element)` runs while the element is inactive.
  template <class T, class F>
  static T& CreateElement(F&& preCreate) {
    return GetPool<T>().template Create<T>(std::forward<F>(preCreate));
  }
  template <class T>
  static T& CreateElement() {
    return detail::PoolElementAs<T>(GetPool<T>().Create());
  }
  /// GetPool(type).Create(preCreate) with the element as a Node.
  template <class F>
  static Entities::Node& CreateElement(const EntityType& type, F&& preCreate) {
    return GetPool(type).template Create<Entities::Node>(std::forward<F>(preCreate));
  }
  static Entities::Node& CreateElementWithoutEvents(const EntityType& type);
  /// Create() on a pool of GetPools<T>() picked uniformly with the engine's generator.
  template <class T>
  static T& CreateRandomElement() {
    return detail::PoolElementAs<T>(GetRandomPool<T>().Create());
  }
  static Entities::Node& CreateRandomElement(const EntityType& type);
  template <class T>
  static Pool& GetRandomPool() {
    return *Pick(GetPools<T>());
  }

  /// Every pool whose template is a T or a subclass, in pool order (cached on first request).
  template <class T>
  static std::span<Pool* const> GetPools() {
    return GetPools(EntityType::Of<T>());
  }
  static std::span<Pool* const> GetPools(const EntityType& type);
  /// Copies of GetPool<T>()'s elements / handed-out elements, each as a T.
  template <class T>
  static std::vector<T*> GetPoolElements() {
    return As<T>(GetPool<T>().GetElements());
  }
  template <class T>
  static std::vector<T*> GetPoolActiveElements() {
    return As<T>(GetPool<T>().GetActiveElements());
  }
  /// Every element of every pool of GetPools<T>(), pool after pool.
  template <class T>
  static std::vector<T*> GetPoolsElements() {
    std::vector<T*> all;
    for (Pool* pool : GetPools<T>()) Append<T>(all, pool->GetElements());
    return all;
  }
  /// Every handed-out element of every pool of GetPools<T>(), pool after pool; a copy, so the
  /// caller may dispose them while walking it.
  template <class T>
  static std::vector<T*> GetPoolsActiveElements() {
    std::vector<T*> all;
    for (Pool* pool : GetPools<T>()) Append<T>(all, pool->GetActiveElements());
    return all;
  }
  template <class T>
  static T& GetPoolRandomActiveElement() {
    return *Pick(GetPoolActiveElements<T>());
  }
  template <class T>
  static T& GetPoolsRandomActiveElement() {
    return *Pick(GetPoolsActiveElements<T>());
  }
  /// GetPool<T>().Clear() / Clear() on every pool of GetPools<T>().
  template <class T>
  static void ClearPool() {
    GetPool<T>().Clear();
  }
  template <class T>
  static void ClearPools() {
    const std::vector<Pool*> pools(GetPools<T>().begin(), GetPools<T>().end());
    for (Pool* pool : pools) pool->Clear();
  }

  /// Every template entity under "Prefabs" that implements IPoolable, in the store's order.
  static std::vector<Entities::Node*> GetPoolable();
  /// Every pool, in the order the templates were found.
  static std::span<Pool* const> GetAllPools();

  /// Caches the pools of `type` and its subclasses; std::invalid_argument when already cached.
  template <class T>
  static void CachePoolsCollection() {
    CachePoolsCollection(EntityType::Of<T>());
  }
  static void CachePoolsCollection(const EntityType& type);
  template <class T>
  static bool IsPoolsCollectionCached() {
    return IsPoolsCollectionCached(EntityType::Of<T>());
  }
  static bool IsPoolsCollectionCached(const EntityType& type);

 private:
  friend StaticInitialization<PoolsManager>;
  static void Initialize();
  static Pool& PoolOf(std::type_index type);

  template <class T>
  static std::vector<T*> As(const std::vector<Entities::Node*>& elements) {
    std::vector<T*> out;
    Append<T>(out, elements);
    return out;
  }
  template <class T>
  static void Append(std::vector<T*>& out, const std::vector<Entities::Node*>& elements) {
    out.reserve(out.size() + elements.size());
    for (Entities::Node* element : elements) out.push_back(&detail::PoolElementAs<T>(*element));
  }
  // A uniform pick in [0, count) from the engine's generator; std::out_of_range from nothing.
  template <class Range>
  static auto Pick(const Range& items) {
    if (items.empty()) throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
  }
};

}  // namespace Orvane::Managers
