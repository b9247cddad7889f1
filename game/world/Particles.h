#pragma once
// The short-lived particles of the level: Particle is their base; a PoolableParticle comes from
// its pool and goes back 3 seconds after it was handed out; a CollectParticle is the burst shown
// where a colour item was eaten, in the item's colour.
//
//   PoolsManager::CreateElement<CollectParticle>([&](CollectParticle& p) {
//     p.transform().SetPosition(item.transform().position());
//     p.SetParticleColor(item.currentColor);
//   });

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "framework/entities/IPoolable.h"
#include "game/entities/Entity.h"

namespace engine {
class Renderer;
}

namespace Orvane::Application::Entities {

class Particle : public Element {};

class PoolableParticle : public Particle, public Orvane::Entities::IPoolable {
 public:
  /// Room for the lifetime's sequence, made with the clone rather than at its first hand-out.
  void Awake() override;
  /// The node's creation, then Dispose() (back to the pool) after 3 seconds.
  void OnCreate() override;
  /// Seconds a handed-out particle lives.
  static constexpr float lifetime = 3.0f;
};

class CollectParticle : public PoolableParticle {
 public:
  /// "_BaseColor" of the particle's renderers, through 8-bit colour.
  void SetParticleColor(const engine::Color& color);
  /// Enough made up front for the items eaten within a particle's lifetime on a dense stretch
  /// (the first level's rows already need 17), so none is made during play.
  int GetPoolStartElementsCount() override { return 24; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Renderer*> renderers_;
  engine::MaterialPropertyBlock block_;  // reused: a hand-out's colour allocates nothing
};

}  // namespace Orvane::Application::Entities
