#pragma once
// Orvane::Managers::SpritesManager — every sprite of the resource folder "Sprites", by name.
//
// Each PNG of the folder and its subfolders, in the content and then in the build's generated
// content, is one sprite covering the whole texture, named after the file's stem. A YAML file of
// the same path next to it ("Sprites/button.yaml" by "Sprites/button.png") sets the sprite's
// other values, every key optional:
//
//   rect: [0, 0, 64, 32]     # x, y, width, height in pixels, origin bottom left (default: all)
//   pivot: [0.5, 0.5]        # a fraction of the rect
//   border: [8, 8, 8, 8]     # left, bottom, right, top pixels kept unscaled when sliced
//   pixelsPerUnit: 100
//
// A second sprite of a name already present stops the loading with std::invalid_argument
// "Sprite with name <b>" + name + "</b> already added to the dictionary"; the registry is
// unusable afterwards. Sprites and their textures live for the process.

#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class AssetResolvers;
class Texture2D;
struct Sprite;
}  // namespace engine

namespace Orvane::Managers {

class SpritesManager : public StaticInitialization<SpritesManager> {
 public:
  static constexpr std::string_view spritesFolderName = "Sprites";

  /// Every sprite, in load order.
  static std::span<engine::Sprite* const> GetSprites();
  /// The sprite named `name`; std::out_of_range "Sprite with name <b>" + name + "</b> did not
  /// found" when there is none.
  static engine::Sprite& GetSpritesByName(std::string_view name);
  /// The sprite named `name`, or null.
  static engine::Sprite* FindSpriteByName(std::string_view name);
  /// The decoded texture a registered sprite draws from (engine::Sprite::texture names it).
  static engine::Texture2D& GetTexture(const engine::Sprite& sprite);

  /// Lets templates name sprites (AssetRef<engine::Sprite>); the look-up loads the registry on
  /// its first use.
  static void InstallAssetResolver(engine::AssetResolvers& assets);

 private:
  friend StaticInitialization<SpritesManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
