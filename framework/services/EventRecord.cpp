#include "framework/services/EventRecord.h"

#include <stdexcept>

#include "framework/kernel/Events.h"

namespace Orvane::Inspector {

IEvent& EventRecord::FindEvent() const {
  IEvent* event = Events::FindEvent(name);
  if (event == nullptr) throw std::out_of_range("\"" + name + "\" is not an event");
  return *event;
}

}  // namespace Orvane::Inspector
