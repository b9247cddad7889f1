#include "game/world/Particles.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace Orvane::Application::Entities {

void PoolableParticle::OnCreate() {
  Particle::OnCreate();
  Sequence({Delay(lifetime, [this] { Dispose(); })});
}

void CollectParticle::Awake() {
  PoolableParticle::Awake();
  renderers_.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers_, true);
}

void CollectParticle::SetParticleColor(const engine::Color& color) {
  const engine::Color shown = engine::Color32::From(color).ToColor();
  engine::MaterialPropertyBlock block;
  for (engine::Renderer* renderer : renderers_) {
    renderer->GetPropertyBlock(block, 0);
    block.SetColor("_BaseColor", shown);
    renderer->SetPropertyBlock(block, 0);
  }
}

}  // namespace Orvane::Application::Entities
