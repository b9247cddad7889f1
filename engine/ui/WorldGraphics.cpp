/*
 * Keeps two static pointer lists, created on first use, which the add and remove functions edit
 * and the getters return by reference, so a held reference shows later changes.
 */
#include "engine/ui/WorldGraphics.h"

#include <algorithm>

namespace engine::WorldGraphics {
namespace {

struct Lists {
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextMesh*> texts;
};

Lists& GetLists() {
  static Lists lists;
  return lists;
}

template <class T>
void AddTo(std::vector<T*>& list, T* item) {
  // Adding a listed pointer again changes nothing: it keeps its first place in the order.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

void Add(SpriteRenderer* sprite) { AddTo(GetLists().sprites, sprite); }
void Remove(SpriteRenderer* sprite) { std::erase(GetLists().sprites, sprite); }
void Add(TextMesh* text) { AddTo(GetLists().texts, text); }
void Remove(TextMesh* text) { std::erase(GetLists().texts, text); }

const std::vector<SpriteRenderer*>& Sprites() { return GetLists().sprites; }
const std::vector<TextMesh*>& Texts() { return GetLists().texts; }

}  // namespace engine::WorldGraphics
