#pragma once
// levels::Expand — a layout as the level block template the game instantiates: the block with
// its start and finish pivots, the track as one path component, and every object as a copy of
// its template under Prefabs/World (moving obstacles carry their motion inline).

#include <string>

#include "tools/levelgen/Layout.h"

namespace levels {

/// The YAML text of the level block template of `layout` ("Prefabs/World/Levels/<name>").
std::string ExpandLayout(const Layout& layout);

}  // namespace levels
