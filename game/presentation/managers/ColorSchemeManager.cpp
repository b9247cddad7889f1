/*
 * Parses scheme files into one static state and steps through them. OnApplicationLoaded fills the
 * list, ChangeScheme picks the next entry, and SetScheme stores the choice and announces it. The
 * current scheme is a raw pointer into lists owned by the state, so a scheme must outlive its time
 * as the current one.
 */
#include "game/presentation/managers/ColorSchemeManager.h"

#include <stdexcept>
#include <string>

#include "engine/resources/YamlDocument.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Yaml.h"
#include "game/events/Events.h"

namespace Orvane::Application::Managers {

void ColorSchemeManager::Subscribe() {
  Events::SchemeSettingsChanged += Bind<&ColorSchemeManager::OnSchemeSettingsChanged>();
  Events::ApplicationLoaded += Bind<&ColorSchemeManager::OnApplicationLoaded>();
  Events::PreReset += Bind<&ColorSchemeManager::OnPreReset>();
}

void ColorSchemeManager::OnApplicationLoaded() {
  // Filled locally and moved into the state after the last file passes, so a throw leaves the
  // loaded list as it was.
  std::vector<std::unique_ptr<Settings::Scheme>> schemes;
  const engine::ResourceStore& store = ContentStore::Get();
  for (const engine::ResourceEntry& entry : store.List(folder, engine::ResourceKind::Yaml())) {
    const engine::YamlDocument document = engine::YamlDocument::Parse(store.LoadText(entry), entry.file);
    const engine::YamlNode root = document.root();
    if (!root.IsMap()) root.Fail("a colour scheme must be a map of its fields, got " + root.Describe());
    const engine::YamlNode className = root.Find("class");
    if (!className.IsScalar() || className.Scalar() != Settings::Scheme::typeName) {
      root.Fail("a colour scheme needs the key \"class: " + std::string(Settings::Scheme::typeName) + "\"");
    }
    auto scheme = std::make_unique<Settings::Scheme>();
    scheme->Load(root, Yaml::SettingsOptions());
    // The negated range also rejects NaN, for which both comparisons are false.
    if (!(scheme->skyboxFogPower >= 0.0f && scheme->skyboxFogPower <= 10.0f)) {
      root.Fail("skyboxFogPower " + std::to_string(scheme->skyboxFogPower) + " is outside 0 .. 10");
    }
    schemes.push_back(std::move(scheme));
  }
  // Schemes of an earlier load stay alive: the current one may be among them.
  for (auto& old : state.loadedSchemes) state.retiredSchemes.push_back(std::move(old));
  state.loadedSchemes = std::move(schemes);
}

void ColorSchemeManager::ChangeScheme() {
  const auto& list = state.loadedSchemes;
  if (list.empty()) return;
  // Stays -1 when the current scheme is not in the list, as before the first reset or after a
  // reload; the next index is then 0. With three schemes, index 2 gives 3, which is out of range
  // and wraps to 0.
  int current = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == state.scheme) current = static_cast<int>(i);
  }
  const std::size_t next = static_cast<std::size_t>(current + 1) < list.size() ? static_cast<std::size_t>(current + 1) : 0;
  if (list[next].get() != state.scheme) SetScheme(list[next].get());
}

void ColorSchemeManager::SetScheme(Settings::Scheme* scheme) {
  // Stored before the event, because handlers fetch it through GetCurrentScheme.
  state.scheme = scheme;
  Events::SettingsChanged.Call();
}

}  // namespace Orvane::Application::Managers
