/*
 * Hands a clip's fields to a visitor under their content names and works out the pitch for one
 * play.
 */
#include "framework/services/Reference.h"

#include "engine/core/Random.h"

namespace Orvane::Audio {

float Reference::GetTargetPitch() const {
  // A random pitch is drawn afresh on each call, so two calls for one play can disagree.
  return randomPitch ? engine::Random::Range(minRandomPitch, maxRandomPitch) : pitch;
}

void Reference::VisitFields(engine::FieldVisitor& v, Reference& r) {
  v.Field("clip", r.clip);
  v.Field("chance", r.chance);
  v.Field("volume", r.volume);
  v.Field("pitch", r.pitch);
  v.Field("delay", r.delay);
  v.Field("spatial", r.spatial);
  v.Field("randomPitch", r.randomPitch);
  v.Field("minRandomPitch", r.minRandomPitch);
  v.Field("maxRandomPitch", r.maxRandomPitch);
  v.Field("output", r.output);
}

}  // namespace Orvane::Audio
