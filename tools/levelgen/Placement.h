#pragma once
// levels::Placement — a layout's features turned into objects on the track: where each stands,
// which way it faces and how much of the road it covers. Expansion, checks and previews all
// read these.

#include <vector>

#include "engine/core/Vector3.h"
#include "tools/levelgen/Layout.h"
#include "tools/levelgen/Track.h"

namespace levels {

enum class ObjectKind { Item, Gate, Block, Spinner, Shifter, Spring, Lose };

struct Placed {
  ObjectKind kind = ObjectKind::Item;
  const Feature* feature = nullptr;  ///< the layout line it comes from
  float distance = 0;                ///< along the track
  float x = 0;                       ///< lateral offset of its centre
  float halfWidth = 0;               ///< lateral reach either side of x (a spinner: its radius)
  float halfLength = 0;              ///< reach along the track either side of distance
  Frame frame;                       ///< the track frame at distance
  engine::Vector3 position;          ///< level-block space
  float yaw = 0;
  float pitch = 0;
};

/// Every object of the layout, in layout order (items of a pattern in their order).
std::vector<Placed> Place(const Layout& layout, const Track& track);

/// The lateral positions of an `across` line of n items over the steering range.
float AcrossOffset(int index, int count);

}  // namespace levels
