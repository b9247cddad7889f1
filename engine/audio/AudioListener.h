#pragma once
// engine::AudioListener — where the player's ears are: put one on the main camera.
//
// The device hears the world from the first enabled listener in an active object (in the
// order they were enabled), taking its world position and its forward and up directions at
// every Update. With none, 3-D sources are heard from the origin facing +Z.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class FieldVisitor;

class AudioListener : public Component {
 public:
  /// The listener the device hears through; nullptr when none is enabled.
  static AudioListener* Active();

  static void VisitFields(FieldVisitor& visitor, AudioListener& listener);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
