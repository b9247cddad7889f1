/*
 * Implements how level triggers look and react. Colour triggers gather their renderers in Awake,
 * then recolour on enable and on the player-spawned event, taking the colour from a settings
 * source installed from outside. A collectable leaves a particle behind and deactivates, an
 * obstacle times its repeated hits, and a springboard starts a looping sound.
 */
#include "game/world/Triggers.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/entities/PoolsManager.h"
#include "game/world/Particles.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/events/Events.h"
#include "game/settings/CharacterSettings.h"
#include "game/settings/Sound.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/AudioNode.h"
#include "framework/services/Sound.h"

namespace Orvane::Application::Entities {

// BaseColorTrigger ----------------------------------------------------------------------------

void BaseColorTrigger::Awake() {
  // The renderers, inactive ones included, are gathered before subscribing, so a spawn event finds
  // the list filled.
  Interactable::Awake();
  renderers_.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers_, true);
  Subscribe();
}

void BaseColorTrigger::Subscribe() {
  Node::Subscribe();
  Application::Events::PlayerSpawned += Bind<&BaseColorTrigger::OnPlayerSpawned>(this);
}

// Mirrors Subscribe. OnDestroy calls it so that the static event keeps no binding to a destroyed
// trigger.
void BaseColorTrigger::Unsubscribe() {
  Node::Unsubscribe();
  Application::Events::PlayerSpawned -= Bind<&BaseColorTrigger::OnPlayerSpawned>(this);
}

void BaseColorTrigger::OnEnable() {
  Interactable::OnEnable();
  OnReset();
}

void BaseColorTrigger::OnDestroy() {
  Unsubscribe();
  Interactable::OnDestroy();
}

namespace {
// Shared by all colour triggers. While it is null, GetCharacterSettings returns null and
// TryChangeColor leaves the colour as it is.
BaseColorTrigger::PlayerSettingsSource playerSettings = nullptr;
}  // namespace

void BaseColorTrigger::SetPlayerSettingsSource(PlayerSettingsSource source) { playerSettings = source; }

Settings::CharacterSettings* BaseColorTrigger::GetCharacterSettings() {
  return playerSettings != nullptr ? playerSettings() : nullptr;
}

void BaseColorTrigger::TryChangeColor() {
  const Settings::CharacterSettings* settings = GetCharacterSettings();
  if (settings == nullptr) return;
  currentColor = settings->GetCollectableColor(itemType);
  UpdateColor();
}

// Skips the settings lookup, so it works without a player; the next OnReset or player spawn that
// finds settings replaces this colour.
void BaseColorTrigger::ApplyColor(const engine::Color& color) {
  currentColor = color;
  UpdateColor();
}

// Virtual, so TryChangeColor and ApplyColor also reach the sprites of a ChangeColorTrigger.
void BaseColorTrigger::UpdateColor() {
  // Through 8-bit colour, as the per-object colour overrides store it.
  const engine::Color32 bytes = engine::Color32::From(currentColor);
  engine::MaterialPropertyBlock block;
  for (engine::Renderer* renderer : renderers_) {
    // A see-through part (a gate's curtain) keeps its material's opacity.
    engine::Color shown = bytes.ToColor();
    // Opacities multiply: a colour alpha of 1 on a material of 0.5 is shown at 0.5. Starting from
    // bytes for each renderer keeps one material's opacity out of the next.
    if (const engine::Material* material = renderer->sharedMaterial()) shown.a *= material->color().a;
    // The renderer's current block is read first, so that writing it back changes only the base
    // colour.
    renderer->GetPropertyBlock(block, 0);
    block.SetColor("_BaseColor", shown);
    renderer->SetPropertyBlock(block, 0);
  }
}

// ChangeColorTrigger --------------------------------------------------------------------------

void ChangeColorTrigger::Awake() {
  BaseColorTrigger::Awake();
  spriteRenderers.clear();
  gameObject().GetComponentsInChildren<engine::SpriteRenderer>(spriteRenderers, true);
}

void ChangeColorTrigger::UpdateColor() {
  BaseColorTrigger::UpdateColor();
  for (engine::SpriteRenderer* sprite : spriteRenderers) sprite->SetColor(currentColor);
}

// CollectableColorTrigger ---------------------------------------------------------------------

void CollectableColorTrigger::Awake() {
  BaseColorTrigger::Awake();
  animation = gameObject().GetComponentInChildren<engine::Animation>(true);
}

// Repeats the two steps of BaseColorTrigger::OnEnable, then starts the animation. An item without
// an animation, or whose clip does not play, still gets its colour.
void CollectableColorTrigger::OnEnable() {
  Interactable::OnEnable();
  OnReset();
  // Neighbouring items bob out of step: a random point of the idle loop, a random pace.
  if (animation != nullptr && animation->Play(idleState)) {
    animation->SetTime(engine::Random::Value());
    // A random value of 0.5 gives a pace of 1.25.
    animation->SetSpeed(1.0f + 0.5f * engine::Random::Value());
  }
}

void CollectableColorTrigger::OnInteractionWithCharacter(Character& /*character*/) {
  // Position and colour are copied and captured by value, so the particle's setup does not refer
  // back to this item, which deactivates right after.
  const engine::Vector3 at = transform().position();
  const engine::Color color = currentColor;
  Orvane::Managers::PoolsManager::CreateElement<CollectParticle>([at, color](CollectParticle& particle) {
    particle.transform().SetPosition(at);
    particle.SetParticleColor(color);
  });
  Deactivate();
}

// ObstacleTrigger -----------------------------------------------------------------------------

void ObstacleTrigger::OnInteractionWithCharacter(Character& /*character*/) {
  // Each hit restarts the one-second wait that IsInteractionAwailable measures.
  interactionTime = static_cast<float>(engine::Time::unscaledTime());
}

// After a hit at 12.0 s this is false at 12.9 and true from 13.0. The initial time of -1e9 makes
// it true before the first hit. Unscaled time keeps the wait independent of the game's time scale.
bool ObstacleTrigger::IsInteractionAwailable() {
  return static_cast<float>(engine::Time::unscaledTime()) - interactionTime >= 1.0f;
}

// SpringboardTrigger --------------------------------------------------------------------------

void SpringboardTrigger::Start() {
  Interactable::Start();
  const Audio::Reference& hum = Orvane::Managers::SettingsManager::GetSettings<Settings::Sound>().trampoline;
  if (hum.clip == nullptr) return;
  Audio::Entities::Sound* player = Orvane::Sound::Play(hum, true);
  // The player may be null even with a clip, so it is checked before it is moved under the
  // container.
  if (player != nullptr) player->SetParent(audioNodeContainer.get(), false);
}

}  // namespace Orvane::Application::Entities
