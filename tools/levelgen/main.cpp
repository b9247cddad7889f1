// orvane-levels — the level layouts' tool: expands them into level templates at build time,
// checks them, and draws their maps.
//
//   orvane-levels --check [LAYOUT...|FOLDER]     one line per level, then "N levels ok", or the
//                                                first fault as "file:line: problem" (status 1)
//   orvane-levels --preview DIR [LAYOUT...|FOLDER]   DIR/<level>.png, a top-down map of each
//   orvane-levels --expand DIR [LAYOUT...|FOLDER]    DIR/Prefabs/World/Levels/<level>.yaml
//
// Without layouts it reads the repository's folder of layouts.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/Check.h"
#include "tools/levelgen/Expand.h"
#include "tools/levelgen/Layout.h"
#include "tools/levelgen/Preview.h"

namespace {

int Usage() {
  std::cerr << "usage: orvane-levels --check [LAYOUT...|FOLDER]\n"
               "       orvane-levels --preview DIR [LAYOUT...|FOLDER]\n"
               "       orvane-levels --expand DIR [LAYOUT...|FOLDER]\n";
  return 2;
}

std::vector<std::string> Inputs(const std::vector<std::string>& args) {
  if (args.empty()) return levels::ListLayouts(ORVANE_LAYOUTS_DIR);
  if (args.size() == 1 && std::filesystem::is_directory(args[0])) return levels::ListLayouts(args[0]);
  return args;
}

// Writes `text` unless the file already holds it, so that an unchanged layout rebuilds nothing.
void WriteIfChanged(const std::filesystem::path& file, const std::string& text) {
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream old;
    if (in) old << in.rdbuf();
    if (in && old.str() == text) return;
  }
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (mode == "--check") {
      const std::vector<std::string> files = Inputs(args);
      if (files.empty()) {
        std::cerr << "orvane-levels: no layouts to check\n";
        return 1;
      }
      for (const std::string& file : files) {
        const levels::Layout layout = levels::LoadLayout(file);
        const levels::Summary s = levels::CheckLayout(layout);
        char line[256];
        std::snprintf(line, sizeof line, "%-10s %-28s %5.0f m  %2d pieces  %3d items  %d gates  %2d obstacles  %d springboards",
                      layout.name.c_str(), ("\"" + layout.title + "\"").c_str(), static_cast<double>(s.length), s.pieces,
                      s.items, s.gates, s.obstacles, s.springs);
        std::cout << line << "\n";
      }
      std::cout << files.size() << " levels ok\n";
      return 0;
    }
    if (mode == "--preview" || mode == "--expand") {
      if (args.empty()) return Usage();
      const std::filesystem::path out = args.front();
      args.erase(args.begin());
      for (const std::string& file : Inputs(args)) {
        const levels::Layout layout = levels::LoadLayout(file);
        if (mode == "--preview") {
          levels::CheckLayout(layout);
          levels::WritePreview(layout, out / (layout.name + ".png"));
          std::cout << (out / (layout.name + ".png")).string() << "\n";
        } else {
          WriteIfChanged(out / "Prefabs" / "World" / "Levels" / (layout.name + ".yaml"), levels::ExpandLayout(layout));
        }
      }
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
