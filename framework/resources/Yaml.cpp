/*
 * Fetches a YAML text through ContentStore and moves its file name and contents out for
 * DeserializeFile to parse.
 */
#include "framework/resources/Yaml.h"

#include "framework/resources/ContentStore.h"

namespace Orvane {

Yaml::FileText Yaml::LoadFile(std::string_view filePath) {
  ContentStore::Text loaded = ContentStore::LoadText(filePath, engine::ResourceKind::Yaml());
  return {std::move(loaded.file), std::move(loaded.text)};
}

}  // namespace Orvane
