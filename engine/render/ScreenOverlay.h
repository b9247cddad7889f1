#pragma once
// engine::ScreenOverlay — quad sources drawn over everything on the screen after every camera
// (screen-space overlay canvases), in pixels with the origin at the bottom left, in the order
// they were added. Sources must remove themselves before they die.

#include <utility>
#include <vector>

namespace engine {

class QuadSource;
class World;

namespace ScreenOverlay {

/// Draws `source` over the screen of `world` from the next frame on. Adding one twice has no
/// effect.
void Add(World& world, QuadSource& source);
void Remove(QuadSource& source);
/// Every source with its world, in the order added.
const std::vector<std::pair<World*, QuadSource*>>& Sources();

}  // namespace ScreenOverlay
}  // namespace engine
