/*
 * Loads the event assets of one class and subscribes them. The header's template supplies the
 * class name and a loader; the code here picks the matching files, has each loaded and kept in a
 * process-wide list, then subscribes its nodes.
 */
#include "framework/services/EventAsset.h"

#include <stdexcept>

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"

namespace Orvane::Inspector {
namespace {

std::vector<std::unique_ptr<BaseEventAsset>>& TheAssets() {
  static std::vector<std::unique_ptr<BaseEventAsset>> assets;
  return assets;
}

}  // namespace

const std::vector<std::unique_ptr<BaseEventAsset>>& Subscriber::Assets() { return TheAssets(); }

engine::LoadOptions Subscriber::Options() {
  engine::LoadOptions options;
  options.assets = &Templates::Assets();  // clips and mixer groups by name
  return options;
}

// The list holds pointers, so an asset keeps its address as the list grows and references to it
// stay valid.
BaseEventAsset& Subscriber::Keep(std::unique_ptr<BaseEventAsset> asset) {
  TheAssets().push_back(std::move(asset));
  return *TheAssets().back();
}

std::size_t Subscriber::Subscribe(std::string_view typeName, Loader load) {
  const engine::ResourceStore& store = ContentStore::Get();
  std::size_t count = 0;
  for (const engine::ResourceEntry& entry : store.List(folder, engine::ResourceKind::Yaml())) {
    const engine::YamlDocument document = engine::YamlDocument::Parse(store.LoadText(entry), entry.file);
    const engine::YamlNode root = document.root();
    // A root that is not a map yields an empty node, so it fails the same check as a missing key.
    const engine::YamlNode className = root.IsMap() ? root.Find("class") : engine::YamlNode();
    if (!className || !className.IsScalar())
      throw engine::ResourceError(entry.file, 0, 0, "an event asset needs a \"class\" key");
    // Files of other classes are skipped only after the key check, so a file without a class stops
    // the loading of whichever type is being subscribed.
    if (className.Scalar() != typeName) continue;
    BaseEventAsset& asset = load(root);
    asset.file = entry.file;
    // The errors raised for a bad record do not know the file, so they are rethrown with its name.
    // Files handled earlier stay subscribed.
    try {
      asset.Subscribe();
    } catch (const std::out_of_range& e) {
      throw engine::ResourceError(entry.file, 0, 0, e.what());
    } catch (const std::invalid_argument& e) {
      throw engine::ResourceError(entry.file, 0, 0, e.what());
    }
    ++count;
  }
  return count;
}

}  // namespace Orvane::Inspector
