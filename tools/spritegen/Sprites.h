#pragma once
// The game's generated sprites and icons, drawn as vector shapes: each is a file below the
// generated content (a PNG, with the sprite's YAML beside it where it has settings).

#include <filesystem>
#include <string>
#include <vector>

#include "tools/spritegen/Raster.h"

namespace spritegen {

struct Picture {
  std::string path;          ///< below the generated content, without extension ("Sprites/UI/coin")
  Raster raster;
  std::string spriteYaml;    ///< the sprite's settings file, empty for none
};

/// Every picture the game uses, drawn.
std::vector<Picture> DrawAll();

}  // namespace spritegen
