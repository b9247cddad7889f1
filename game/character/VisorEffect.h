#pragma once
// Orvane::Application::Entities::VisorEffect — the streak the runner's visor leaves behind: a
// trail renderer whose colour fades out after the trail is cleared.
//
// ResetAnimation (public; what calls it is content, such as the visor's animation clip) clears
// the trail, takes the trail's "_BaseColor" from its property block, shows it opaque through
// the colour helper of its own object and fades its alpha from 1 to 0 over 0.8 s (linear).
// Restarting the fade stops the one running.
//
//   components:
//     - TrailRenderer: {...}
//     - Orvane.Application.Entities.MaterialPropertyBlockHelper: {renderers: [.]}
//     - Orvane.Application.Entities.VisorEffect: {trailRenderer: .}

#include "engine/core/Color.h"
#include "engine/resources/ObjectRef.h"
#include "engine/tween/Sequence.h"
#include "framework/entities/Tweener.h"

namespace engine {
class Animation;
class FieldVisitor;
class TrailRenderer;
}  // namespace engine

namespace Orvane::Application::Entities {

class MaterialPropertyBlockHelper;

class VisorEffect : public Orvane::Entities::Tweener {
 public:
  /// The trail (set in the template).
  engine::ComponentRef<engine::TrailRenderer> trailRenderer;
  /// The legacy animation of its own object, none without one (taken at instantiation).
  engine::Animation* animation = nullptr;
  /// The colour helper of its own object (taken at instantiation).
  MaterialPropertyBlockHelper* mpBlock = nullptr;

  static void VisitFields(engine::FieldVisitor& visitor, VisorEffect& visor);

  void ResetAnimation();

 protected:
  void Awake() override;

 private:
  void SetAlpha(float alpha);

  engine::Color trailColor_;
  engine::Sequence fade_;
};

}  // namespace Orvane::Application::Entities
