/*
 * Opens up to two resource roots on demand and reads text from the first that holds the path,
 * content before generated. Both stores sit in one function-local static until Reset replaces it,
 * so references and pointers from Get or Generated must not be kept across a Reset.
 */
#include "framework/resources/ContentStore.h"

#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/resources/ResourceError.h"

namespace Orvane {
namespace {

struct Stores {
  std::optional<engine::ResourceStore> content;
  std::optional<engine::ResourceStore> generated;
  // Tells "not looked yet" from "looked and found none", so a missing generated folder is tested
  // once, not at each call.
  bool generatedChecked = false;
};

Stores& TheStores() {
  static Stores stores;
  return stores;
}

}  // namespace

const engine::ResourceStore& ContentStore::Get() {
  Stores& s = TheStores();
  if (!s.content) s.content.emplace(engine::Paths::ContentDirectory());
  return *s.content;
}

const engine::ResourceStore* ContentStore::Generated() {
  Stores& s = TheStores();
  if (!s.generatedChecked) {
    s.generatedChecked = true;
    const std::filesystem::path& dir = engine::Paths::GeneratedContentDirectory();
    std::error_code error;
    // With the error_code overload an absent or unreadable directory counts as false instead of
    // throwing.
    if (!dir.empty() && std::filesystem::is_directory(dir, error)) s.generated.emplace(dir);
  }
  return s.generated ? &*s.generated : nullptr;
}

ContentStore::Text ContentStore::LoadText(std::string_view path, const engine::ResourceKind& kind) {
  const engine::ResourceStore& content = Get();
  if (content.Contains(path, kind)) {
    const engine::ResourceEntry entry = content.Find(path, kind);
    return {entry.file, content.LoadText(entry)};
  }
  if (const engine::ResourceStore* generated = Generated(); generated != nullptr && generated->Contains(path, kind)) {
    const engine::ResourceEntry entry = generated->Find(path, kind);
    return {entry.file, generated->LoadText(entry)};
  }
  std::string searched = content.root().string();
  if (const engine::ResourceStore* generated = Generated()) searched += " and " + generated->root().string();
  throw engine::ResourceError("The resource \"" + std::string(path) + "\" was not found in " + searched);
}

void ContentStore::Reset() { TheStores() = Stores{}; }

}  // namespace Orvane
