#pragma once
// engine::DecodePng — PNG images decoded by libpng into RGBA8 rows, bottom row first (as GL
// samples them).
//
// A picture must arrive whole and unchanged: every chunk, ancillary ones included (tRNS and
// friends change pixels too), has to pass its CRC, the compressed data its Adler-32 checksum,
// and the file must run to its IEND chunk. Images wider or taller than 16384 pixels, larger
// than `kMaxImagePixels` in all, or claiming more pixels than their compressed data could hold
// are refused before the pixels are allocated. Every failure is a std::runtime_error naming the
// file and the problem: "Cannot decode the image Sprites/coin.png: IDAT: CRC error".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The most pixels a decoded image may have: 4096 × 4096, 64 MiB of RGBA (no phone GPU this
/// game targets samples a larger texture).
inline constexpr std::size_t kMaxImagePixels = std::size_t{4096} * 4096;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes, rows from the bottom
};

/// Whether the bytes start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);
/// Decodes a PNG file held in memory; `name` names it in errors.
DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace engine
