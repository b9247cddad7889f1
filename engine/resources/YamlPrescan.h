#pragma once
// Internal to engine_resources: the checks YAML text passes before the parser sees it.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/resources/YamlDocument.h"

namespace engine::yaml_detail {

/// Refuses text the parser must not see: over limits.maxBytes, invalid UTF-8, control
/// characters, tabs in indentation, and nesting (flow brackets and block indentation, counted
/// cheaply) deeper than limits.maxDepth. Throws ResourceError naming `fileName` and the line.
/// Returns the length of a leading UTF-8 byte order mark (0 or 3), which the caller skips.
std::size_t Prescan(std::string_view text, const std::string& fileName, const YamlLimits& limits);

}  // namespace engine::yaml_detail
