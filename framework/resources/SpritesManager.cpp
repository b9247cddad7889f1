/*
 * Turns the pictures of the sprite folder into sprites that can be found by name. Initialisation
 * runs the same loading over the content store and then over the generated one, both filling one
 * shared state. Each picture is decoded through the texture cache, combined with its optional
 * description, validated and registered. Every look-up passes through Ready, which starts the
 * loading and raises a kept loading failure again.
 */
#include "framework/resources/SpritesManager.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/Fields.h"
#include "engine/resources/RecordFields.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/YamlDocument.h"
#include "engine/ui/Sprite.h"
#include "framework/resources/AssetRegistry.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/TextureCache.h"

namespace Orvane::Managers {
namespace {

struct State {
  TextureCache textures;
  // Owns the sprites. Their addresses must stay fixed, since the registry hands them out and
  // GetTexture identifies a sprite by its address.
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  std::vector<engine::Texture2D*> spriteTextures;  // parallel to `sprites`
  AssetRegistry<engine::Sprite> spritesByName{"Sprite"};
  std::exception_ptr failure;
};

State& TheState() {
  static State state;
  return state;
}

// If loading failed earlier and EnsureInitialized returns normally, the kept exception is thrown
// here, so a half-filled registry is not read.
State& Ready() {
  SpritesManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

// The values a sprite's YAML file may set.
struct SpriteFile {
  engine::Vector4 rect;  // zero size: the whole texture
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector4 border;
  float pixelsPerUnit = 100.0f;

  static void VisitFields(engine::FieldVisitor& v, SpriteFile& f) {
    v.Field("rect", f.rect);
    v.Field("pivot", f.pivot);
    v.Field("border", f.border);
    v.Field("pixelsPerUnit", f.pixelsPerUnit);
  }
};

// "Sprites/ui/button" gives "button". Without a slash, npos + 1 wraps to 0 and the whole path is
// kept. Pictures with the same stem in different subfolders therefore collide.
std::string StemOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void LoadStore(State& state, const engine::ResourceStore& store) {
  const std::string folder(SpritesManager::spritesFolderName);
  for (const engine::ResourceEntry& image : store.List(folder, ".png")) {
    engine::Texture2D& texture = state.textures.Get(image.path);
    SpriteFile values;
    // Set before the description is read, so one without a rect keeps the whole picture: a 64 by
    // 32 texture gives {0, 0, 64, 32}.
    values.rect = {0.0f, 0.0f, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    // The file a validation error will name: the picture, or the description once one has been
    // read.
    std::string file = image.file;
    if (store.Contains(image.path, engine::ResourceKind::Yaml())) {
      const engine::ResourceEntry described = store.Find(image.path, engine::ResourceKind::Yaml());
      const engine::YamlDocument document = engine::YamlDocument::Parse(store.LoadText(described), described.file);
      engine::LoadFields(document.root(), values, {}, StemOf(image.path));
      file = described.file;
    }
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->name = StemOf(image.path);
    sprite->texture = image.path;
    sprite->textureSize = {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    sprite->rect = {values.rect.x, values.rect.y, values.rect.z, values.rect.w};
    sprite->pivot = values.pivot;
    sprite->border = values.border;
    sprite->pixelsPerUnit = values.pixelsPerUnit;
    try {
      sprite->Validate();
    } catch (const std::invalid_argument& e) {
      throw engine::ResourceError(file, 0, 0, e.what());
    }
    // Registered before the move, while `sprite` still owns the object. The two vectors then grow
    // together, which keeps index i the same sprite in both, as GetTexture requires.
    state.spritesByName.Add(sprite->name, *sprite);
    state.sprites.push_back(std::move(sprite));
    state.spriteTextures.push_back(&texture);
  }
  // A description must stand next to its picture: alone it would describe nothing.
  for (const engine::ResourceEntry& described : store.List(folder, engine::ResourceKind::Yaml())) {
    // Looks in the same store only: a picture in the content does not serve a description in the
    // generated content.
    if (!store.Contains(described.path, engine::ResourceKind::WithExtension(".png"))) {
      throw engine::ResourceError(described.file, 0, 0,
                                  "a sprite description needs the picture \"" + described.path + ".png\" next to it");
    }
  }
}

}  // namespace

void SpritesManager::Initialize() {
  State& state = TheState();
  try {
    LoadStore(state, ContentStore::Get());
    // Shares the state with the first pass, so a generated sprite may not reuse the name of a
    // content sprite either.
    if (const engine::ResourceStore* generated = ContentStore::Generated()) LoadStore(state, *generated);
  } catch (...) {
    state.failure = std::current_exception();
    throw;
  }
}

std::span<engine::Sprite* const> SpritesManager::GetSprites() { return Ready().spritesByName.Items(); }

engine::Sprite& SpritesManager::GetSpritesByName(std::string_view name) { return Ready().spritesByName.Get(name); }

engine::Sprite* SpritesManager::FindSpriteByName(std::string_view name) { return Ready().spritesByName.Find(name); }

engine::Texture2D& SpritesManager::GetTexture(const engine::Sprite& sprite) {
  State& state = Ready();
  // Compares addresses, not names, so a copy of a registered sprite is refused. The search is
  // linear in the number of sprites.
  for (std::size_t i = 0; i < state.sprites.size(); ++i)
    if (state.sprites[i].get() == &sprite) return *state.spriteTextures[i];
  throw std::invalid_argument("Sprite <b>" + sprite.name + "</b> is not one of the registered sprites");
}

void SpritesManager::InstallAssetResolver(engine::AssetResolvers& assets) {
  assets.Install<engine::Sprite>("sprite", [](std::string_view name) { return FindSpriteByName(name); });
}

}  // namespace Orvane::Managers
