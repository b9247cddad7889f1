#pragma once
// engine::DecodeImage — the one way content images are decoded: PNG through libpng (every
// checksum checked, see PngReader.h), JPEG through stb_image. Any other format is refused.

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/PngReader.h"

namespace engine {

/// Decodes a PNG or JPEG image held in memory into RGBA8 rows, bottom row first; `name` names
/// it in errors (std::runtime_error "Cannot decode the image <name>: <problem>").
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace engine
