/*
 * Forwards a component's requests to its object and world, and keeps the enable callbacks paired
 * when its own flag changes.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored, so on an inactive object GameObject::Activate reads it later
  // and sends OnEnable then.
  if (!gameObject_->activeInHierarchy() || destroying_) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    world().ComponentEnabled(*this);
  } else if (!enabled && enabledCalled_) {
    // Leaving the enabled state mirrors entering it: the world is told before OnDisable, but after
    // OnEnable.
    enabledCalled_ = false;
    world().ComponentDisabled(*this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(*this, handle); }
void Component::StopAllRoutines() { world().StopRoutines(*this); }

void Component::Destroy(Component* component) {
  // Null, or a component already marked as being destroyed, is ignored rather than queued again.
  if (component == nullptr || component->destroying_) return;
  // GameObject dereferences its Transform without a null check, so it has to stay as long as the
  // object.
  if (dynamic_cast<Transform*>(component) != nullptr) {
    throw std::logic_error("The Transform of \"" + component->gameObject().name() +
                           "\" cannot be destroyed; destroy the object instead");
  }
  component->world().QueueDestroy(*component);
}

}  // namespace engine
