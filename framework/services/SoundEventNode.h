#pragma once
// Orvane::Inspector::SoundEventNode — plays one of its references whenever one of its validated
// events is raised: as a 2-D sound, or (spatial) at the position or entity the event carries,
// optionally following that entity until it is disposed.
//
// PlaySound picks uniformly among the references that have not failed yet, so a reference whose
// chance draw fails leaves the others to try; nothing plays while sound is disabled.

#include <cstddef>
#include <vector>

#include "engine/core/Vector3.h"
#include "framework/resources/SpatialSettings.h"
#include "framework/services/EventRecord.h"
#include "framework/services/Reference.h"

namespace Orvane::Entities {
class Node;
}
namespace Orvane::Audio::Entities {
class Sound;
}

namespace Orvane::Inspector {

struct SoundEventNode : BaseEventNode {
  std::vector<Audio::Reference> references;
  bool spatial = false;
  bool follow = false;
  /// The name of a SpatialSettingAsset ("settings.spatial.near"), "" for none.
  std::string spatialSetup;

  /// Binds the handler each validated record calls for (see the .cpp).
  void Subscribe() override;
  /// One reference played (see above); nullptr when none played.
  Audio::Entities::Sound* PlaySound();
  /// PlaySound() placed at `position` with the spatial setup applied.
  Audio::Entities::Sound* PlaySoundAt(const engine::Vector3& position);
  /// PlaySound() at the entity's position, parented to it (it goes back with the entity).
  Audio::Entities::Sound* PlaySoundAt(Orvane::Entities::Node* node);

  static void VisitFields(engine::FieldVisitor& v, SoundEventNode& n) {
    BaseEventNode::VisitFields(v, n);
    v.Field("references", n.references);
    v.Field("spatial", n.spatial);
    v.Field("follow", n.follow);
    v.Field("spatialSetup", n.spatialSetup);
  }

 private:
  void ApplySetup(Audio::Entities::Sound& player) const;
  std::vector<std::size_t> candidates_;  // reused by PlaySound
  const Settings::SpatialSettings* setup_ = nullptr;
};

}  // namespace Orvane::Inspector
