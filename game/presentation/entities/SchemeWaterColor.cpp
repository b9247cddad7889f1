/*
 * Applies the scheme's water to a plane object, its shared material and its ground plane. Awake
 * checks and caches these parts, saves the material's two colours and subscribes; from then on
 * SettingsChanged leads to UpdateScheme. DiscardMaterialChanges writes the saved colours back, so
 * they must be captured before the first update.
 */
#include "game/presentation/entities/SchemeWaterColor.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Fields.h"
#include "game/events/Events.h"
#include "game/presentation/entities/CameraGroundPlane.h"
#include "game/presentation/managers/ColorSchemeManager.h"

namespace Orvane::Application::Entities {

void SchemeWaterColor::VisitFields(engine::FieldVisitor& v, SchemeWaterColor& s) {
  Node::VisitFields(v, s);
  v.Field("waterPlane", s.waterPlane);
}

void SchemeWaterColor::Awake() {
  Node::Awake();
  const auto fail = [this](const std::string& what) {
    throw std::invalid_argument("SchemeWaterColor on \"" + gameObject().name() + "\": " + what);
  };
  // `fail` throws, so the lines below it can use the reference without another check.
  if (!waterPlane) fail("waterPlane is not set");
  groundPlane = waterPlane->GetComponent<CameraGroundPlane>();
  waterRenderer = waterPlane->GetComponent<engine::MeshRenderer>();
  if (groundPlane == nullptr) fail("\"" + waterPlane->name() + "\" has no CameraGroundPlane");
  if (waterRenderer == nullptr || waterRenderer->sharedMaterial() == nullptr) {
    fail("\"" + waterPlane->name() + "\" has no MeshRenderer with a material");
  }
  // Read before Subscribe: a SettingsChanged in between would tint the material, and the scheme's
  // colours would be saved as the original ones.
  const engine::Material& material = *waterRenderer->sharedMaterial();
  initialWaterColor = material.GetColor(baseColorValue);
  initialFoamColor = material.GetColor(foamColorValue);
  Subscribe();
}

void SchemeWaterColor::OnDestroy() {
  // Leaving the events first means no later SettingsChanged can tint the material again once it is
  // restored.
  LeaveEvents();
  DiscardMaterialChanges();
  Node::OnDestroy();
}

void SchemeWaterColor::UpdateScheme() {
  const Settings::Scheme* scheme = Managers::ColorSchemeManager::GetCurrentScheme();
  if (scheme == nullptr || !waterPlane) return;
  // A scheme without water only hides the plane; the material and yLevel keep their last values
  // until a scheme with water writes them.
  if (!scheme->enableWater) {
    waterPlane->SetActive(false);
    return;
  }
  waterPlane->SetActive(true);
  if (waterRenderer != nullptr && waterRenderer->sharedMaterial() != nullptr) {
    engine::Material& material = *waterRenderer->sharedMaterial();
    material.SetColor(baseColorValue, scheme->waterColor);
    material.SetColor(foamColorValue, scheme->foamColor);
  }
  if (groundPlane != nullptr) groundPlane->yLevel = scheme->waterHeight;
}

void SchemeWaterColor::DiscardMaterialChanges() {
  if (waterRenderer == nullptr || waterRenderer->sharedMaterial() == nullptr) return;
  engine::Material& material = *waterRenderer->sharedMaterial();
  // This can run at ApplicationFinished and again from OnDestroy; the second run writes the same
  // saved colours.
  material.SetColor(baseColorValue, initialWaterColor);
  material.SetColor(foamColorValue, initialFoamColor);
}

void SchemeWaterColor::Subscribe() {
  Node::Subscribe();
  if (subscribed_) return;
  Events::SettingsChanged += Bind<&SchemeWaterColor::OnSettingsChanged>(this);
  Events::ApplicationFinished += Bind<&SchemeWaterColor::OnApplicationFinished>(this);
  subscribed_ = true;
}

void SchemeWaterColor::Unsubscribe() {
  Node::Unsubscribe();
  LeaveEvents();
}

void SchemeWaterColor::LeaveEvents() {
  if (!subscribed_) return;
  Events::SettingsChanged -= Bind<&SchemeWaterColor::OnSettingsChanged>(this);
  Events::ApplicationFinished -= Bind<&SchemeWaterColor::OnApplicationFinished>(this);
  subscribed_ = false;
}

}  // namespace Orvane::Application::Entities
