/*
 * Resolves a resource path to a PNG, content store first and generated store second, and hands out
 * the one texture decoded for it. Get consults its map before any store, so a decoded path keeps
 * its first texture even if the file changes later. A failed look-up or decode throws before
 * anything is recorded, so the next call tries again.
 */
#include "framework/resources/TextureCache.h"

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/ContentStore.h"

namespace Orvane {
namespace {

const engine::ResourceKind& Png() {
  static const engine::ResourceKind kind = engine::ResourceKind::WithExtension(".png");
  return kind;
}

// The store holding the PNG at `path`: the content first, then the generated content.
const engine::ResourceStore* StoreWith(std::string_view path) {
  const engine::ResourceStore& content = ContentStore::Get();
  if (content.Contains(path, Png())) return &content;
  const engine::ResourceStore* generated = ContentStore::Generated();
  if (generated != nullptr && generated->Contains(path, Png())) return generated;
  return nullptr;
}

}  // namespace

bool TextureCache::Exists(std::string_view path) { return StoreWith(path) != nullptr; }

engine::Texture2D& TextureCache::Get(std::string_view path) {
  if (const auto found = textures_.find(path); found != textures_.end()) return *found->second;
  const engine::ResourceStore* store = StoreWith(path);
  if (store == nullptr) throw engine::ResourceError("No texture at \"" + std::string(path) + "\" (looked for .png)");
  const engine::ResourceEntry entry = store->Find(path, Png());
  auto texture = std::make_unique<engine::Texture2D>(engine::Texture2D::LoadFromFile(store->FullPath(entry)));
  texture->SetName(std::string(path));
  // Taken before the move empties the pointer; it stays valid as entries are added, since the map
  // owns each texture on the heap.
  engine::Texture2D& result = *texture;
  textures_.emplace(std::string(path), std::move(texture));
  return result;
}

}  // namespace Orvane
