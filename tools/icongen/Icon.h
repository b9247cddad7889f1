#pragma once
// The game's icon, drawn from shapes at any size: a jelly runner on a curved track under a
// sky, on a rounded square. Pixels are sampled 4x4 times each, so small sizes stay smooth.

#include <cstdint>
#include <vector>

namespace icongen {

/// `size` x `size` RGBA pixels, top row first, 4 bytes a pixel; std::invalid_argument when
/// `size` is not between 1 and 4096.
std::vector<std::uint8_t> DrawIcon(int size);

}  // namespace icongen
