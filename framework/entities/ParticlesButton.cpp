/*
 * Scrolls a raw image by keeping a running offset that Update advances each frame and writes into
 * the image's texture rectangle.
 */
#include "framework/entities/ParticlesButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RawImage.h"

namespace Orvane::Entities {

void ParticlesButton::VisitFields(engine::FieldVisitor& v, ParticlesButton& b) {
  Button::VisitFields(v, b);
  v.Field("image", b.image);
  v.Field("speed", b.speed);
  v.Field("particleAngle", b.particleAngle);
}

void ParticlesButton::Update() {
  Button::Update();
  engine::RawImage* raw = image.get();
  if (raw == nullptr) return;
  raw->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, particleAngle));
  // Scaling by frame time keeps the speed independent of frame rate: 0.5 over 0.02 s adds 0.01.
  // Without an image the offset stands still.
  yUVCoordinate += speed * world().clock().deltaTime;
  raw->SetUvRect(engine::Rect(0.0f, yUVCoordinate, 1.0f, 1.0f));
}

}  // namespace Orvane::Entities
