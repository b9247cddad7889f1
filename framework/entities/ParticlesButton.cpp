#include "framework/entities/ParticlesButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"

namespace Orvane::Entities {

void ParticlesButton::Update() {
  Button::Update();
  if (image == nullptr) return;
  image->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, particleAngle));
  yUVCoordinate += speed * world().clock().deltaTime;
  image->SetUvRect(engine::Rect(0.0f, yUVCoordinate, 1.0f, 1.0f));
}

}  // namespace Orvane::Entities
