/*
 * Pushes the current scheme into global render state: sky material, main camera, fog and ambient
 * light. PostReset and SettingsChanged both lead to UpdateEnvironment, which finishes with
 * UpdateLightning. The class keeps no state of its own and reads the scheme again on each call, so
 * repeating an update with the same scheme writes the same values.
 */
#include "game/presentation/managers/EnvironmentManager.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/entities/Camera.h"
#include "framework/resources/MaterialsManager.h"
#include "framework/scenes/CameraManager.h"
#include "game/events/Events.h"
#include "game/presentation/effects/Effects.h"
#include "game/presentation/managers/ColorSchemeManager.h"

namespace Orvane::Application::Managers {

using Effects::EffectManager;

void EnvironmentManager::Subscribe() {
  Events::PostReset += Bind<&EnvironmentManager::OnPostReset>();
  Events::SettingsChanged += Bind<&EnvironmentManager::OnSettingsChanged>();
  Events::ApplicationFinished += Bind<&EnvironmentManager::OnApplicationFinished>();
}

void EnvironmentManager::UpdateEnvironment() {
  const Settings::Scheme* scheme = ColorSchemeManager::GetCurrentScheme();
  if (scheme == nullptr) return;
  engine::RenderSettings& render = engine::RenderSettings::Current();
  engine::Material* sky = Orvane::Managers::MaterialsManager::FindMaterialByName(skyMaterialName);
  if (sky != nullptr) {
    sky->SetColor("_SkyColor", scheme->skyColor);
    sky->SetColor("_HorizonColor", scheme->horizonColor);
    // Below the horizon (where there is no water) a darker shade of it.
    const engine::Color h = scheme->horizonColor;
    // A horizon of (0.8, 0.4, 0.2) gives a ground of (0.6, 0.3, 0.15); alpha is fixed at 1
    // whatever the horizon's is.
    sky->SetColor("_GroundColor", engine::Color(h.r * 0.75f, h.g * 0.75f, h.b * 0.75f, 1.0f));
    render.skybox = sky;
  }
  // Either camera may be absent; the fog and ambient light below are still applied.
  if (Entities::Camera* main = Orvane::Managers::CameraManager::GetCamera()) {
    if (engine::Camera* camera = main->GetCamera()) {
      // Tests render.skybox rather than `sky`: if the material is not found, a skybox set earlier
      // is still used. The background colour is set in both cases.
      camera->SetClearFlags(render.skybox != nullptr ? engine::CameraClearFlags::Skybox
                                                     : engine::CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(scheme->horizonColor);
    }
  }
  EffectManager::EnableFog(Effects::SkyboxMode::SkyboxSpherical);
  render.fog = false;
  EffectManager::SetSkyboxFogPower(scheme->skyboxFogPower);
  EffectManager::SetGlobalFogColor(scheme->fogColor);
  UpdateLightning();
}

void EnvironmentManager::UpdateLightning() {
  const Settings::Scheme* scheme = ColorSchemeManager::GetCurrentScheme();
  // Needs its own check because it is public and can be called without UpdateEnvironment.
  if (scheme == nullptr) return;
  engine::RenderSettings& render = engine::RenderSettings::Current();
  // The mode is set along with its three colours on each call, so a different mode set elsewhere
  // does not outlast the next update.
  render.ambientMode = engine::AmbientMode::Trilight;
  render.ambientSkyColor = scheme->ambientSkyColor;
  render.ambientEquatorColor = scheme->ambientEquatorColor;
  render.ambientGroundColor = scheme->ambientGroundColor;
}

void EnvironmentManager::OnApplicationFinished() { EffectManager::DisableFog(); }

void EnvironmentManager::SetLinearFogCenter(const engine::Vector3& value) { EffectManager::SetGlobalFogCenter(value); }

}  // namespace Orvane::Application::Managers
