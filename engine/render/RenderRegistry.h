#pragma once
// engine::RenderRegistry — the enabled cameras, lights and renderers, in the order they were
// enabled. Components add themselves in OnEnable and leave in OnDisable; the scene renderer
// reads the lists of its world. Internal to the render module.

#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

namespace RenderRegistry {

void Add(Renderer* r);
void Remove(Renderer* r);
void Add(Camera* c);
void Remove(Camera* c);
void Add(Light* l);
void Remove(Light* l);

const std::vector<Renderer*>& Renderers();
const std::vector<Camera*>& Cameras();
const std::vector<Light*>& Lights();

}  // namespace RenderRegistry
}  // namespace engine
