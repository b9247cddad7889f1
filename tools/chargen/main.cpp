// chargen — builds the runner character from its description.
//
//   chargen <description.yaml> <output folder>
//
// Writes <output folder>/<output>.glb (binary glTF): the skinned body, its skeleton, the animated
// reference skeleton and the clips (see runner.yaml for the format). A text "<output>.gltf" that
// an earlier build wrote is removed: the game would read its meshes a second time. Any problem in the description is
// reported as "file:line:column: problem" with exit status 1, and a failed run leaves the
// previous file in place.

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "tools/chargen/CharacterDescription.h"
#include "tools/chargen/GltfWriter.h"
#include "tools/chargen/Skinning.h"
#include "tools/chargen/Surface.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: chargen <description.yaml> <output folder>\n";
    return 2;
  }
  try {
    const chargen::Description description = chargen::LoadDescription(argv[1]);
    std::vector<chargen::SkinnedSurface> surfaces;
    for (const chargen::Surface& surface : description.surfaces) {
      chargen::SkinnedSurface s;
      s.mesh = chargen::BuildSurface(surface);
      s.weights = chargen::ComputeWeights(description.bones, surface.bones, s.mesh.positions);
      surfaces.push_back(std::move(s));
    }
    const std::filesystem::path model = std::filesystem::path(argv[2]) / description.output;
    chargen::WriteGltf(model.string() + ".glb", description, surfaces);
    std::error_code ec;
    std::filesystem::remove(model.string() + ".gltf", ec);
    if (ec) throw std::runtime_error(model.string() + ".gltf: the text model of an earlier build cannot be removed: " + ec.message());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "chargen: " << e.what() << "\n";
    return 1;
  }
}
