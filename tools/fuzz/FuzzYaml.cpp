// The guarded YAML reader on arbitrary bytes: it either gives a document, every node of which
// can be walked, or a ResourceError that names the file. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"

namespace {

// Visits every node with aliases expanded (the reader bounds that to its node limit).
std::size_t Walk(const engine::YamlNode& root) {
  std::size_t visited = 0;
  std::vector<engine::YamlNode> stack{root};
  while (!stack.empty()) {
    const engine::YamlNode node = stack.back();
    stack.pop_back();
    ++visited;
    if (node.mark().line <= 0) std::abort();  // every node has a position
    switch (node.type()) {
      case engine::YamlType::Sequence:
        for (std::size_t i = 0; i < node.size(); ++i) stack.push_back(node[i]);
        break;
      case engine::YamlType::Map:
        for (std::size_t i = 0; i < node.size(); ++i) {
          if (!node.KeyAt(i).IsScalar()) std::abort();  // keys are scalars
          if (node.Find(node.KeyAt(i).Scalar()).mark().line <= 0) std::abort();
          stack.push_back(node.ValueAt(i));
        }
        break;
      default:
        (void)node.Describe();
    }
  }
  return visited;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::YamlDocument document = engine::YamlDocument::Parse(text, "fuzz.yaml");
    if (Walk(document.root()) > engine::YamlLimits{}.maxNodes + 1) std::abort();
  } catch (const engine::ResourceError& e) {
    if (e.file() != "fuzz.yaml") std::abort();  // every error names the file
  }
  return 0;
}
