#pragma once
// Orvane::Application::Managers::ColorSchemeManager — the colour scheme of the level: every
// scheme of the content folder "Schemes" (file name order) is loaded at ApplicationLoaded, and
// each PreReset moves to the next one, wrapping after the last (the first reset picks the first).
// Every change raises SettingsChanged, which the light, the water, the environment and the
// camera follow. With a single scheme nothing changes after the first reset. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "framework/kernel/StaticInitialization.h"
#include "game/settings/Scheme.h"

namespace Orvane::Application::Managers {

namespace detail {
struct ColorSchemeState {
  Settings::Scheme* scheme = nullptr;  // none until the first reset
  std::vector<std::unique_ptr<Settings::Scheme>> loadedSchemes;
  std::vector<std::unique_ptr<Settings::Scheme>> retiredSchemes;
};
}  // namespace detail

class ColorSchemeManager : public StaticInitialization<ColorSchemeManager> {
 public:
  static constexpr std::string_view folder = "Schemes";

  /// SchemeSettingsChanged, ApplicationLoaded and PreReset, in this order.
  static void Subscribe();
  /// Loads every scheme of "Schemes"; std::runtime_error naming the file for a scheme that is
  /// not a map of its fields, names another class, or has a fog power outside 0 .. 10.
  static void OnApplicationLoaded();
  static void OnPreReset() { ChangeScheme(); }
  static void OnSchemeSettingsChanged(Settings::Scheme* scheme) { SetScheme(scheme); }
  /// The next scheme in the list (the first when there is none or after the last); nothing when
  /// the list is empty or the next one is the current one.
  static void ChangeScheme();
  /// Makes `scheme` current and raises SettingsChanged.
  static void SetScheme(Settings::Scheme* scheme);

  /// The current scheme; nullptr before the first reset.
  static Settings::Scheme* GetCurrentScheme() { return state.scheme; }
  static const std::vector<std::unique_ptr<Settings::Scheme>>& loadedSchemes() { return state.loadedSchemes; }

 private:
  friend StaticInitialization<ColorSchemeManager>;
  static void Initialize() { Subscribe(); }
  static inline detail::ColorSchemeState state;
};

}  // namespace Orvane::Application::Managers
