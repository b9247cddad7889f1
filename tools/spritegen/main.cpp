// spritegen: draws the game's sprites and icons as vector shapes into the generated content.
//
//   spritegen <generated-content-dir>    writes every picture (PNG, and its sprite YAML); the
//                                        build lists the same files as its outputs

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Bitmap.h"
#include "tools/spritegen/Sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: spritegen <generated-content-dir>\n");
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    for (spritegen::Picture& picture : spritegen::DrawAll()) {
      engine::Bitmap bitmap{picture.raster.width(), picture.raster.height(), picture.raster.Rgba8()};
      const std::filesystem::path png = root / (picture.path + ".png");
      std::filesystem::create_directories(png.parent_path());
      bitmap.WritePng(png);
      if (!picture.spriteYaml.empty()) {
        const std::filesystem::path yaml = root / (picture.path + ".yaml");
        std::ofstream out(yaml, std::ios::trunc);
        out << "# Written by spritegen; do not edit.\n" << picture.spriteYaml;
        if (!out) throw std::runtime_error("Cannot write " + yaml.string());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
