/*
 * Sends pooled particles back after their lifetime and tints collect particles through property
 * blocks, so no material has to be changed or copied.
 */
#include "game/world/Particles.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace Orvane::Application::Entities {

void PoolableParticle::Awake() {
  Particle::Awake();
  ReserveSequences();
}

void PoolableParticle::OnCreate() {
  Particle::OnCreate();
  // Started from the creation hook, not Awake, so a reused particle gets a fresh countdown.
  Sequence({Delay(lifetime, [this] { Dispose(); })});
}

void CollectParticle::Awake() {
  PoolableParticle::Awake();
  renderers_.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers_, true);
  // Every renderer's block holds the colour from the start (a hand-out sets the real one).
  SetParticleColor(engine::Color::White());
}

void CollectParticle::SetParticleColor(const engine::Color& color) {
  const engine::Color shown = engine::Color32::From(color).ToColor();
  for (engine::Renderer* renderer : renderers_) {
    // Reading the renderer's block first preserves its other properties; writing back a block left
    // from the previous renderer would carry that one's values over.
    renderer->GetPropertyBlock(block_, 0);
    block_.SetColor("_BaseColor", shown);
    renderer->SetPropertyBlock(block_, 0);
  }
}

}  // namespace Orvane::Application::Entities
