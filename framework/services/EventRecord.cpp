/*
 * Resolves event names through the registry and works out from an event's argument kinds how a
 * spatial sound could use it.
 */
#include "framework/services/EventRecord.h"

#include <stdexcept>

#include "framework/kernel/Events.h"

namespace Orvane::Inspector {

IEvent& EventRecord::FindEvent() const {
  IEvent* event = Events::FindEvent(name);
  if (event == nullptr) throw std::out_of_range("\"" + name + "\" is not an event");
  return *event;
}

void EventRecord::CheckEventCapabilities(std::string_view eventName, bool& canBeSpatial, bool& canFollow,
                                         std::int32_t& keyArgumentPlace) {
  const IEvent* event = Events::FindEvent(eventName);
  if (event == nullptr) throw std::out_of_range("\"" + std::string(eventName) + "\" is not an event");
  // Set only once the event is known, so an unknown name leaves the caller's variables untouched.
  canBeSpatial = false;
  canFollow = false;
  keyArgumentPlace = -1;
  const std::span<const EventArgumentKind> kinds = event->ArgumentKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The first usable argument decides and later ones are ignored: Other then Entity gives true,
    // true and place 1.
    if (kinds[i] == EventArgumentKind::Other) continue;
    canBeSpatial = true;
    canFollow = kinds[i] == EventArgumentKind::Entity;
    keyArgumentPlace = static_cast<std::int32_t>(i);
    return;
  }
}

}  // namespace Orvane::Inspector
