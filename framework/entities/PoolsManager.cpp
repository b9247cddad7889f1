/*
 * Builds one pool for each poolable template and finds pools by type. Lookups pass through Ready,
 * which triggers initialisation first and rethrows a stored failure. PoolOf and GetPool match the
 * exact type, while GetPools gathers each pool whose template satisfies the type's isA test and
 * caches the result on first request.
 */
#include "framework/entities/PoolsManager.h"

#include <exception>
#include <map>
#include <memory>
#include <unordered_map>

#include "framework/entities/IPoolable.h"
#include "framework/entities/Node.h"
#include "framework/resources/Templates.h"

namespace Orvane::Managers {
namespace {

// The pools belong to `owned`; the other containers hold plain pointers, which stay valid when the
// vector grows because each pool is a separate allocation.
struct State {
  std::vector<std::unique_ptr<Pool>> owned;
  std::vector<Pool*> pools;
  std::unordered_map<std::type_index, Pool*> poolsByTypes;
  std::map<std::type_index, std::vector<Pool*>> poolsCollectionsByTypes;
  std::exception_ptr failure;  // a failed initialisation leaves the registry unusable
};

State& TheState() {
  static State state;
  return state;
}

// Initialize works on TheState directly, as it runs before the registry is ready.
State& Ready() {
  PoolsManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

std::string DuplicateKey(const std::type_info& type) {
  return "An item with the same key has already been added. Key: " + FullTypeName(type);
}

}  // namespace

void PoolsManager::Initialize() {
  State& state = TheState();
  try {
    for (Entities::Node* reference : GetPoolable()) {
      const std::type_info& type = typeid(*reference);
      // Tested before the pool is made, because the Pool constructor already instantiates its
      // start clones. The key is the template's dynamic type, so two templates of one class are an
      // error.
      if (state.poolsByTypes.contains(type)) throw std::invalid_argument(DuplicateKey(type));
      state.owned.push_back(std::make_unique<Pool>(*reference));
      Pool* pool = state.owned.back().get();
      state.pools.push_back(pool);
      state.poolsByTypes.emplace(type, pool);
    }
  } catch (...) {
    state.failure = std::current_exception();
    throw;
  }
}

// The order in which Templates lists the entities is kept and becomes the order of the pools.
std::vector<Entities::Node*> PoolsManager::GetPoolable() {
  std::vector<Entities::Node*> poolable;
  for (Entities::Node* reference : Templates::OfType<Entities::Node>(Templates::prefabsFolder))
    if (dynamic_cast<Entities::IPoolable*>(reference) != nullptr) poolable.push_back(reference);
  return poolable;
}

Pool& PoolsManager::PoolOf(std::type_index type) {
  State& state = Ready();
  const auto found = state.poolsByTypes.find(type);
  if (found == state.poolsByTypes.end()) throw std::out_of_range("The given key was not present in the dictionary.");
  return *found->second;
}

Pool& PoolsManager::GetPool(const EntityType& type) {
  State& state = Ready();
  const auto found = state.poolsByTypes.find(type.index());
  if (found == state.poolsByTypes.end()) {
    throw std::out_of_range("Pool of type <b>" + type.FullName() + "</b> is not found.");
  }
  return *found->second;
}

Entities::Node& PoolsManager::CreateElementWithoutEvents(const EntityType& type) {
  return GetPool(type).CreateWithoutEvents();
}

// The pick is among pools, not clones; the chosen pool then hands out its next free element as
// usual.
Entities::Node& PoolsManager::CreateRandomElement(const EntityType& type) { return Pick(GetPools(type))->Create(); }

std::span<Pool* const> PoolsManager::GetPools(const EntityType& type) {
  State& state = Ready();
  // The check must come first, since caching a type twice throws. A type that matches no pool gets
  // an empty collection, which is cached too.
  if (!IsPoolsCollectionCached(type)) CachePoolsCollection(type);
  // The span views a vector inside a std::map, whose entries do not move, so caching further types
  // leaves earlier spans valid.
  return state.poolsCollectionsByTypes.at(type.index());
}

std::span<Pool* const> PoolsManager::GetAllPools() { return Ready().pools; }

void PoolsManager::CachePoolsCollection(const EntityType& type) {
  State& state = Ready();
  if (state.poolsCollectionsByTypes.contains(type.index())) throw std::invalid_argument(DuplicateKey(*type.type));
  std::vector<Pool*> collection;
  for (Pool* pool : state.pools)
    if (type.isA(pool->GetReference())) collection.push_back(pool);
  state.poolsCollectionsByTypes.emplace(type.index(), std::move(collection));
}

bool PoolsManager::IsPoolsCollectionCached(const EntityType& type) {
  return Ready().poolsCollectionsByTypes.contains(type.index());
}

}  // namespace Orvane::Managers
