#pragma once
// engine::detail::ContactTracker — the bookkeeping behind contact callbacks: which collider
// pairs touch, and the enter/stay/exit events that follow from one step to the next.
//
// The scene reports every touching pair during a step (AddTouch, once per pair per sub-step);
// EndStep compares them with the pairs of the previous step and queues the events, in order of
// the pairs' collider ids. RemoveCollider ends a collider's pairs at once. All storage is kept
// and reused, so a settled scene allocates nothing. Private to engine/physics.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class Rigidbody;
}

namespace engine::detail {

enum class ContactEventType : std::uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerExit };

/// One side of a pair: the collider and the body it belonged to when the pair was seen.
struct ContactSide {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  std::uint32_t id = 0;
};

struct ContactEvent {
  ContactEventType type;
  ContactSide a;  // the lower collider id
  ContactSide b;
  std::uint32_t firstPoint = 0;  // contact points, seen from a, in points()
  std::uint32_t pointCount = 0;
  Vector3 relativeVelocity;      // b's velocity minus a's
  bool done = false;             // delivered, being delivered, or dropped
};

class ContactTracker {
 public:
  ContactTracker();

  /// Starts collecting the touches of a new step.
  void BeginStep();
  /// Marks the start of a sub-step: LastTouchIs looks no further back.
  void BeginSubStep() { subStepFirst_ = touches_.size(); }
  /// Reports that `a` and `b` (a.id < b.id) touch in the current sub-step. Points are added
  /// with AddPoint right after; a later report of the same pair in the step replaces this one.
  void AddTouch(const ContactSide& a, const ContactSide& b, bool trigger, bool sleeping,
                const Vector3& relativeVelocity);
  /// Adds a contact point, seen from a, to the last touch reported.
  void AddPoint(const ContactPoint& point);
  /// Whether the last touch reported is for this pair (to merge points of one pair).
  bool LastTouchIs(std::uint32_t idA, std::uint32_t idB) const;
  /// Turns the step's touches into queued events and makes them the current pairs.
  void EndStep();

  /// Ends every pair of the collider with this id: Exits are queued for pairs whose Enter was
  /// delivered or is being delivered; queued Enters and Stays of its pairs are dropped.
  void RemoveCollider(std::uint32_t id);
  /// Forgets a collider or body that is being deleted: queued events lose their pointer to it.
  void Forget(const Collider* collider);
  void Forget(const Rigidbody* body);

  std::vector<ContactEvent>& events() { return events_; }
  std::span<const ContactPoint> points(const ContactEvent& e) const {
    return std::span<const ContactPoint>(points_).subspan(e.firstPoint, e.pointCount);
  }
  /// Drops every queued event (after delivery).
  void ClearEvents() { events_.clear(); }
  /// Pairs touching after the last step.
  int pairCount() const { return static_cast<int>(active_.size()); }
  /// Forgets everything without events.
  void Reset();

 private:
  struct Touch {
    std::uint64_t key;
    ContactSide a, b;
    std::uint32_t sequence;
    std::uint32_t firstPoint, pointCount;
    Vector3 relativeVelocity;
    bool trigger, sleeping;
  };
  struct Pair {
    std::uint64_t key;
    ContactSide a, b;
    bool trigger;
  };

  static std::uint64_t Key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
  void Queue(ContactEventType type, const ContactSide& a, const ContactSide& b, std::uint32_t first,
             std::uint32_t count, const Vector3& relativeVelocity);

  std::vector<Touch> touches_;
  std::vector<Touch> current_;
  std::vector<Pair> active_;   // sorted by key
  std::vector<Pair> next_;
  std::vector<ContactEvent> events_;
  std::vector<ContactPoint> points_;
  std::uint32_t sequence_ = 0;
  std::size_t subStepFirst_ = 0;
};

}  // namespace engine::detail
