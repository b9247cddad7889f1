/*
 * Copies one colour from the current scheme into a cached light: Awake finds the light, Subscribe
 * ties two handlers to their events, and both handlers end in UpdateColorScheme, which reads the
 * scheme afresh.
 */
#include "game/presentation/entities/SchemeLightColor.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/events/Events.h"
#include "game/presentation/managers/ColorSchemeManager.h"

namespace Orvane::Application::Entities {

void SchemeLightColor::Awake() {
  Node::Awake();
  lightComponent = gameObject().GetComponent<engine::Light>();
  if (lightComponent == nullptr) {
    throw std::invalid_argument("SchemeLightColor on \"" + gameObject().name() + "\" needs a Light on the same object");
  }
}

void SchemeLightColor::OnDestroy() {
  // The handlers are bound to `this`, so they must leave the events before the object goes; after
  // an Unsubscribe this call does nothing.
  LeaveEvents();
  Node::OnDestroy();
}

void SchemeLightColor::UpdateColorScheme() {
  const Settings::Scheme* scheme = Managers::ColorSchemeManager::GetCurrentScheme();
  if (scheme != nullptr && lightComponent != nullptr) lightComponent->SetColor(scheme->lightColor);
}

void SchemeLightColor::Subscribe() {
  Node::Subscribe();
  // Keeps a repeated Subscribe from adding both handlers twice.
  if (subscribed_) return;
  Events::PostReset += Bind<&SchemeLightColor::OnPostReset>(this);
  Events::SettingsChanged += Bind<&SchemeLightColor::OnSettingsChanged>(this);
  subscribed_ = true;
}

void SchemeLightColor::Unsubscribe() {
  Node::Unsubscribe();
  LeaveEvents();
}

void SchemeLightColor::LeaveEvents() {
  if (!subscribed_) return;
  Events::PostReset -= Bind<&SchemeLightColor::OnPostReset>(this);
  Events::SettingsChanged -= Bind<&SchemeLightColor::OnSettingsChanged>(this);
  subscribed_ = false;
}

}  // namespace Orvane::Application::Entities
