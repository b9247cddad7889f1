#pragma once
// levels::Preview — a top-down map of a level for the people who design them: the road with
// its kerbs, the start and finish areas, items and gates in their colours, obstacles,
// springboards and lose zones. North on the map is the level's +Z.

#include <filesystem>

#include "tools/levelgen/Layout.h"

namespace levels {

/// Writes `file` (a PNG); std::runtime_error naming it when it cannot be written.
void WritePreview(const Layout& layout, const std::filesystem::path& file);

}  // namespace levels
