#pragma once
// Orvane::Entities::IPoolable — the marker that makes an entity class poolable: PoolsManager
// builds one pool for every template under "Prefabs" whose entity implements it.

namespace Orvane::Entities {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
};

}  // namespace Orvane::Entities
