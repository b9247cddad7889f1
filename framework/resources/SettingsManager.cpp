/*
 * Loads the tuning assets and the settings record into one shared state, then answers look-ups
 * from it. Initialisation creates each asset from the class its YAML names, fills its fields,
 * indexes it by name and by class, and reads the record last. The public look-ups make sure this
 * has run before they touch the state. FindExact and LoadOrder do not, so their caller must have
 * done it, as the GetSettings template does.
 */
#include "framework/resources/SettingsManager.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "framework/resources/Yaml.h"

namespace Orvane::Managers {
namespace {

struct State {
  // Owns the assets; the other containers hold plain pointers to the same objects, which stay put
  // when this vector grows.
  std::vector<std::unique_ptr<Settings::BaseSettings>> assets;  // load order
  std::vector<Settings::BaseSettings*> loadOrder;
  std::map<std::string, Settings::BaseSettings*, std::less<>> settingsByFilename;
  std::map<std::type_index, Settings::BaseSettings*> settingsByType;
  Settings::Settings settings;
};

State& TheState() {
  static State state;
  return state;
}

// "Settings/settings.camera" gives "settings.camera"; a path without a slash is returned whole.
std::string AssetName(const std::string& resourcePath) {
  const std::size_t slash = resourcePath.rfind('/');
  return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

void LoadAssets(State& state) {
  const engine::ResourceStore& store = ContentStore::Get();
  for (const engine::ResourceEntry& entry : store.List(SettingsManager::folder, engine::ResourceKind::Yaml())) {
    const std::string name = AssetName(entry.path);
    if (!name.starts_with("settings.")) continue;  // "settings" itself is the record, others are not assets

    const engine::YamlDocument document = engine::YamlDocument::Parse(store.LoadText(entry), entry.file);
    const engine::YamlNode root = document.root();
    if (!root.IsMap()) root.Fail("a tuning asset must be a map of its fields, got " + root.Describe());
    const engine::YamlNode className = root.Find("class");
    if (!className.IsScalar()) root.Fail("a tuning asset needs a \"class\" key naming its settings class");
    const Settings::SettingsClassEntry* type = Settings::SettingsClasses::Find(className.Scalar());
    if (type == nullptr) className.Fail("unknown settings class \"" + std::string(className.Scalar()) + "\"");

    std::unique_ptr<Settings::BaseSettings> asset = type->create();
    // Tuning assets may name content assets (the main theme's clip and mixer group).
    engine::LoadOptions options = Yaml::SettingsOptions();
    options.assets = &Templates::Assets();
    asset->Load(root, options);
    // typeid on a reference to a polymorphic object yields its dynamic class, so the key is the
    // class that was created, not BaseSettings.
    const Settings::BaseSettings& loaded = *asset;
    const std::type_index concrete = typeid(loaded);
    // Both duplicate checks come before the first emplace, because emplace on a map keeps the
    // older entry without reporting anything.
    if (state.settingsByFilename.contains(name)) {
      root.Fail("a second tuning asset named \"" + name + "\"");
    }
    if (state.settingsByType.contains(concrete)) {
      className.Fail("a second tuning asset of class " + std::string(asset->TypeName()));
    }
    state.settingsByFilename.emplace(name, asset.get());
    state.settingsByType.emplace(concrete, asset.get());
    state.loadOrder.push_back(asset.get());
    state.assets.push_back(std::move(asset));
  }
  // Runs after the loop, so every asset is loaded and indexed before the first OnEnable. The
  // settings record is not read yet at this point.
  for (Settings::BaseSettings* asset : state.loadOrder) asset->OnEnable();
}

}  // namespace

void SettingsManager::Initialize() {
  State& state = TheState();
  // Drops whatever an earlier run left, so its names and classes do not count as duplicates.
  state = State{};
  LoadAssets(state);
  state.settings = Yaml::DeserializeFile<Settings::Settings>(configurationFilePath);
  engine::HostSettings::SetMultiTouchEnabled(false);
  engine::HostSettings::SetTargetFrameRate(60);
}

// Matches the concrete class only; null sends GetSettings to its search for a derived class.
Settings::BaseSettings* SettingsManager::FindExact(std::type_index type) {
  const auto& byType = TheState().settingsByType;
  const auto it = byType.find(type);
  return it != byType.end() ? it->second : nullptr;
}

std::span<Settings::BaseSettings* const> SettingsManager::LoadOrder() { return TheState().loadOrder; }

Settings::BaseSettings& SettingsManager::GetSettings(std::string_view filename) {
  EnsureInitialized();
  const auto& byName = TheState().settingsByFilename;
  const auto it = byName.find(filename);
  if (it == byName.end()) throw std::out_of_range(std::string(filename) + " was not present in the dictionary");
  return *it->second;
}

const std::string& SettingsManager::GetServicesLeaderboardID(int index) {
  const std::vector<std::string>& ids = settings().services.leaderboards;
  // With 3 identifiers, indexes 0 to 2 pass, while -1 and 3 throw; an empty list refuses every
  // index.
  if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
    throw std::out_of_range("There is no leaderboard " + std::to_string(index) + " in the settings (" +
                            std::to_string(ids.size()) + " configured)");
  }
  return ids[static_cast<std::size_t>(index)];
}

const Settings::Settings& SettingsManager::settings() {
  EnsureInitialized();
  return TheState().settings;
}

}  // namespace Orvane::Managers
