#pragma once
// Orvane::ItemData — the payload of the item events (ItemUnlocked, ItemRejected, ItemSelected).

#include <cstdint>
#include <string>

namespace Orvane {

struct ItemData {
  std::string groupName;
  std::string itemName;
  std::int32_t itemIndex = 0;

  bool operator==(const ItemData&) const = default;
};

}  // namespace Orvane
