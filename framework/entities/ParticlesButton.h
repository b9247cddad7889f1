#pragma once
// Orvane::Entities::ParticlesButton — a button whose raw image scrolls: every frame, after the
// button's own per-frame behaviour, the image is turned to particleAngle degrees about z and its
// texture rectangle moves up by speed × frame time (wrapping as the texture repeats).

#include "engine/resources/ObjectRef.h"
#include "framework/entities/Button.h"

namespace engine {
class RawImage;
}

namespace Orvane::Entities {

class ParticlesButton : public Button {
 public:
  ParticlesButton() = default;
  ~ParticlesButton() override = default;

  // Fields, in order.
  /// The scrolling image (usually a child); nothing scrolls without one.
  engine::ComponentRef<engine::RawImage> image;
  /// Texture units per second.
  float speed = 0.0f;
  /// Degrees about z.
  float particleAngle = 0.0f;
  /// The running texture offset.
  float yUVCoordinate = 0.0f;

  static void VisitFields(engine::FieldVisitor& visitor, ParticlesButton& button);

 protected:
  void Update() override;
};

}  // namespace Orvane::Entities
