#pragma once
// levels::Check — what makes a layout playable: its track does not run over itself (nor over
// the start and finish areas), everything lies on the road within reach, nothing overlaps, and
// no stretch of road is closed off: past every static obstacle and lose zone a lane at least
// a runner wide stays open, or a springboard just before it throws the runner over.

#include <string>

#include "tools/levelgen/Layout.h"

namespace levels {

struct Summary {
  float length = 0;
  int pieces = 0, items = 0, gates = 0, obstacles = 0, springs = 0;
};

/// The layout's summary; a LayoutError naming the file and line of the first fault.
Summary CheckLayout(const Layout& layout);

}  // namespace levels
