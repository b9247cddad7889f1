// The glTF model loader on arbitrary bytes (the binary form when they start with its magic, the
// text form otherwise): a model whose meshes, skins and nodes refer only to what it holds, or a
// std::runtime_error naming the file. A crash, a leak or any other exception is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/render/GltfModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const char* name = binary ? "fuzz.glb" : "fuzz.gltf";
  try {
    const engine::GltfModel model = engine::GltfModel::LoadFromMemory(std::span<const std::uint8_t>(data, size), name);
    const auto nodes = static_cast<int>(model.nodes().size());
    for (const engine::GltfModel::Node& node : model.nodes()) {
      if (node.parent >= nodes || node.mesh >= static_cast<int>(model.meshes().size()) ||
          node.skin >= static_cast<int>(model.skins().size()))
        std::abort();
    }
    for (const engine::GltfModel::Skin& skin : model.skins())
      for (const int joint : skin.joints)
        if (joint < 0 || joint >= nodes) std::abort();
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).find(name) == std::string_view::npos) std::abort();
  }
  return 0;
}
