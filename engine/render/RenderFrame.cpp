/*
 * Empties the six lists of a frame for reuse; screen size and lighting keep their old values until
 * they are set again.
 */
#include "engine/render/RenderFrame.h"

namespace engine {

void RenderFrame::Clear() {
  passes.clear();
  draws.clear();
  instances.clear();
  bones.clear();
  vertices.clear();
  indices.clear();
}

}  // namespace engine
