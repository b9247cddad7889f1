#pragma once
// engine::WorldGraphics — the enabled world-space sprite renderers and text meshes, in the order
// they were enabled. They add themselves in OnEnable and leave in OnDisable; whatever draws them
// (uirender's WorldGraphicsRenderer) reads the lists of its world.

#include <vector>

namespace engine {

class SpriteRenderer;
class TextMesh;

namespace WorldGraphics {

void Add(SpriteRenderer* sprite);
void Remove(SpriteRenderer* sprite);
void Add(TextMesh* text);
void Remove(TextMesh* text);

const std::vector<SpriteRenderer*>& Sprites();
const std::vector<TextMesh*>& Texts();

}  // namespace WorldGraphics
}  // namespace engine
