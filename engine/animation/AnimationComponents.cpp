/*
 * Names the fields of Animation and Animator that a template can set, by passing each to a
 * FieldVisitor under a string key, and registers both types by name.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace engine {

void Animation::VisitFields(FieldVisitor& v, Animation& a) {
  v.Field("clip", a.clip_);
  v.Field("clips", a.clips_);
  v.Field("playAutomatically", a.playAutomatically_);
  v.Field("speed", a.speed_);
}

// Playback state, parameter values and bindings are not visited here, only the controller and
// speed.
void Animator::VisitFields(FieldVisitor& v, Animator& a) {
  v.Field("controller", a.controller_);
  v.Field("speed", a.speed_);
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Add<Animation>("Animation");
  registry.Add<Animator>("Animator");
}

}  // namespace engine
