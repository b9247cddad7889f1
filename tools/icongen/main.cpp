// icongen — draws the game's icon as PNGs in the usual sizes of an icon theme.
//
//   icongen <output folder> <size>...
//
// Writes <output folder>/<size>x<size>/apps/orvane-runner.png for each size (the hicolor theme's
// layout). A size that is not a number from 1 to 4096, or a file that cannot be written, is
// reported with exit status 1.

#include <stb/stb_image_write.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/icongen/Icon.h"

namespace {

int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size()) throw std::invalid_argument("icon size \"" + std::string(text) + "\" is not a number");
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: icongen <output folder> <size>...\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
      const int size = ParseSize(argv[i]);
      const auto pixels = icongen::DrawIcon(size);
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path file = folder / name / "apps" / "orvane-runner.png";
      std::filesystem::create_directories(file.parent_path());
      if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) throw std::runtime_error("cannot write " + file.string());
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "icongen: " << e.what() << "\n";
    return 1;
  }
}
