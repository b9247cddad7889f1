/*
 * Keeps one process-wide list each of renderers, cameras and lights. Adding scans for the pointer
 * first, so a repeat neither duplicates the entry nor moves it; removal keeps the order of the
 * rest. The getters return the live vectors, so adding or removing while a caller iterates one can
 * invalidate its iterators.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine::RenderRegistry {
namespace {

struct Lists {
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
};

Lists& GetLists() {
  static Lists lists;
  return lists;
}

template <class T>
void AddTo(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

void Add(Renderer* r) { AddTo(GetLists().renderers, r); }
// Removing a pointer that is not listed does nothing, so a second removal is harmless.
void Remove(Renderer* r) { std::erase(GetLists().renderers, r); }
void Add(Camera* c) { AddTo(GetLists().cameras, c); }
void Remove(Camera* c) { std::erase(GetLists().cameras, c); }
void Add(Light* l) { AddTo(GetLists().lights, l); }
void Remove(Light* l) { std::erase(GetLists().lights, l); }

const std::vector<Renderer*>& Renderers() { return GetLists().renderers; }
const std::vector<Camera*>& Cameras() { return GetLists().cameras; }
const std::vector<Light*>& Lights() { return GetLists().lights; }

}  // namespace engine::RenderRegistry
