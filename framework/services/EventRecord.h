#pragma once
// Orvane::Inspector::EventRecord and BaseEventNode — one binding of a content node to a global
// event, named as in the Events registry. Only validated records are bound at run time; the
// other fields are the authoring tool's (chance, suggestions, editing state), kept as content.
//
// canBeSpatial / canFollow / keyArgumentPlace say which of the event's arguments a spatial
// sound uses: a 3-vector (a position) or an entity (Orvane::Entities::Node*, which the sound
// can follow); keyArgumentPlace is its position among the event's arguments (-1: none).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Fields.h"

namespace Orvane {
class IEvent;
}

namespace Orvane::Inspector {

struct EventRecord {
  std::int32_t eventId = -1;
  std::string name = "Enter event name";
  float chance = 1.0f;
  std::vector<std::string> suggestedEvents;
  bool validated = false;
  bool editing = false;
  bool canBeSpatial = false;
  bool canFollow = false;
  std::int32_t keyArgumentPlace = -1;

  /// The registry's event named `name`; std::out_of_range ("\"name\" is not an event") when none.
  IEvent& FindEvent() const;

  /// What a record of the event named `eventName` can do, from the event's payload: the first
  /// argument that is an entity (Orvane::Entities::Node or derived) gives canBeSpatial and
  /// canFollow, the first that is a 3-vector gives canBeSpatial only; keyArgumentPlace is its
  /// position. None: false, false, -1. std::out_of_range when there is no such event.
  static void CheckEventCapabilities(std::string_view eventName, bool& canBeSpatial, bool& canFollow,
                                     std::int32_t& keyArgumentPlace);

  static void VisitFields(engine::FieldVisitor& v, EventRecord& r) {
    v.Field("eventId", r.eventId);
    v.Field("name", r.name);
    v.Field("chance", r.chance);
    v.Field("suggestedEvents", r.suggestedEvents);
    v.Field("validated", r.validated);
    v.Field("editing", r.editing);
    v.Field("canBeSpatial", r.canBeSpatial);
    v.Field("canFollow", r.canFollow);
    v.Field("keyArgumentPlace", r.keyArgumentPlace);
  }
};

/// A node of an event asset: the events it reacts to.
struct BaseEventNode {
  std::vector<EventRecord> events;

  virtual ~BaseEventNode() = default;
  /// Binds the node to its validated records' events (nothing here).
  virtual void Subscribe() {}

  static void VisitFields(engine::FieldVisitor& v, BaseEventNode& n) { v.Field("events", n.events); }
};

}  // namespace Orvane::Inspector
