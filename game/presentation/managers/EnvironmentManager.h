#pragma once
// Orvane::Application::Managers::EnvironmentManager — the sky, the fog and the ambient light of
// the current colour scheme, refreshed at PostReset and at every SettingsChanged: the main camera
// clears to the sky (the "Sky" material of "Materials", tinted with the scheme's sky, horizon and
// fog colours), the fog over the sky is switched on with the scheme's strength and colour, the
// engine's own fog is switched off, and the engine's ambient sky, equator and ground colours
// become the scheme's. Quitting (ApplicationFinished) switches every fog keyword off. Nothing
// happens while there is no scheme.

#include "engine/core/Vector3.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Managers {

class EnvironmentManager : public StaticInitialization<EnvironmentManager> {
 public:
  /// The sky material's name in "Materials"; without one the camera clears to its colour.
  static constexpr const char* skyMaterialName = "Sky";

  /// PostReset, SettingsChanged and ApplicationFinished, in this order.
  static void Subscribe();
  static void OnPostReset() { UpdateEnvironment(); }
  static void OnSettingsChanged() { UpdateEnvironment(); }
  static void OnApplicationFinished();
  static void UpdateEnvironment();
  /// The ambient colours of the scheme.
  static void UpdateLightning();
  static void SetLinearFogCenter(const engine::Vector3& value);

 private:
  friend StaticInitialization<EnvironmentManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
