#pragma once
// engine::SceneQuads — quad sources drawn in every camera pass of their world (base and stacked
// cameras alike), after the camera's renderers and before the camera's own quad sources (its
// canvases), depth-tested against the scene: world-space sprites and texts. Each source decides
// from the QuadTarget's camera (its culling mask, its view) what that camera sees. Sources must
// remove themselves before they die.

#include <utility>
#include <vector>

namespace engine {

class QuadSource;
class World;

namespace SceneQuads {

/// Draws `source` in the camera passes of `world` from the next frame on. Adding one twice has
/// no effect.
void Add(World& world, QuadSource& source);
void Remove(QuadSource& source);
/// Every source with its world, in the order added.
const std::vector<std::pair<World*, QuadSource*>>& Sources();

}  // namespace SceneQuads
}  // namespace engine
