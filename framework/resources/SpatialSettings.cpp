/*
 * Hands the falloff values to an audio source and binds them to their content keys.
 */
#include "framework/resources/SpatialSettings.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/resources/Fields.h"

namespace Orvane::Settings {

// The source's minimum distance must be set beforehand, as it bounds the maximum: a minimum of 400
// with maxDistance 300 gives about 400.001.
void SpatialSettings::ApplyTo(engine::AudioSource& source) const {
  source.SetRolloffCurve(volumeRolloff);
  source.SetDopplerLevel(static_cast<float>(dopplerLevel));
  // The source needs its maximum above its minimum distance.
  source.SetMaxDistance(std::max(maxDistance, source.minDistance() + 0.001f));
  source.SetRolloffMode(engine::AudioRolloffMode::Custom);
}

void SpatialSettings::VisitFields(engine::FieldVisitor& v, SpatialSettings& s) {
  v.Field("reverbZoneMix", s.reverbZoneMix);
  v.Field("dopplerLevel", s.dopplerLevel);
  v.Field("spread", s.spread);
  v.Field("volumeRolloff", s.volumeRolloff);
  v.Field("maxDistance", s.maxDistance);
}

}  // namespace Orvane::Settings
