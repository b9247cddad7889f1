/*
 * Turns the touches reported during a step into enter, stay and exit events by comparing them with
 * the pairs of the step before. A step runs BeginStep, then touches with their points for each
 * sub-step, then EndStep, which leaves the new pair list in active_. Events refer to ranges of
 * points_, so they have to be delivered before the next BeginStep clears it. Events themselves
 * stay queued until ClearEvents or Reset.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <algorithm>

namespace engine::detail {

ContactTracker::ContactTracker() {
  // Room for a busy level; the vectors only ever grow, so a settled scene stops allocating.
  touches_.reserve(256);
  current_.reserve(256);
  active_.reserve(256);
  next_.reserve(256);
  events_.reserve(256);
  points_.reserve(1024);
}

void ContactTracker::BeginStep() {
  touches_.clear();
  points_.clear();
  sequence_ = 0;
  subStepFirst_ = 0;
}

void ContactTracker::AddTouch(const ContactSide& a, const ContactSide& b, bool trigger, bool sleeping,
                              const Vector3& relativeVelocity) {
  // The point range starts at the current end of points_ with length zero, and AddPoint extends
  // it. That works only while no other touch is added in between.
  touches_.push_back({Key(a.id, b.id), a, b, sequence_++, static_cast<std::uint32_t>(points_.size()), 0,
                      relativeVelocity, trigger, sleeping});
}

void ContactTracker::AddPoint(const ContactPoint& point) {
  points_.push_back(point);
  ++touches_.back().pointCount;
}

bool ContactTracker::LastTouchIs(std::uint32_t idA, std::uint32_t idB) const {
  // Without the sub-step bound, a pair touching in two sub-steps in a row would be merged into one
  // touch, mixing old points with new.
  return touches_.size() > subStepFirst_ && touches_.back().key == Key(idA, idB);
}

void ContactTracker::Queue(ContactEventType type, const ContactSide& a, const ContactSide& b, std::uint32_t first,
                           std::uint32_t count, const Vector3& relativeVelocity) {
  events_.push_back({type, a, b, first, count, relativeVelocity, false});
}

void ContactTracker::EndStep() {
  // The last report of each pair wins: its points are those of the latest sub-step.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
  });
  current_.clear();
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    // Equal keys are neighbours after the sort, so skipping all but the last keeps the newest
    // report.
    if (i + 1 < touches_.size() && touches_[i + 1].key == touches_[i].key) continue;
    current_.push_back(touches_[i]);
  }

  next_.clear();
  std::size_t i = 0, j = 0;
  while (i < current_.size() || j < active_.size()) {
    // Both lists are sorted by key and walked together. With current keys 1, 3 and active keys 1,
    // 2, key 1 is a stay, 2 an exit and 3 an enter.
    if (j == active_.size() || (i < current_.size() && current_[i].key < active_[j].key)) {
      const Touch& t = current_[i++];
      next_.push_back({t.key, t.a, t.b, t.trigger});
      Queue(t.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, t.a, t.b, t.firstPoint,
            t.pointCount, t.relativeVelocity);
    } else if (i == current_.size() || active_[j].key < current_[i].key) {
      const Pair& p = active_[j++];
      Queue(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, p.a, p.b, 0, 0, Vector3{});
    } else {
      const Touch& t = current_[i++];
      const Pair& p = active_[j++];
      // The pair keeps the trigger kind it entered with, so its later exit matches its enter even
      // if the collider's setting changed meanwhile.
      next_.push_back({t.key, t.a, t.b, p.trigger});
      if (!t.trigger && !t.sleeping) {
        Queue(ContactEventType::CollisionStay, t.a, t.b, t.firstPoint, t.pointCount, t.relativeVelocity);
      }
    }
  }
  active_.swap(next_);
}

void ContactTracker::RemoveCollider(std::uint32_t id) {
  auto involves = [id](const ContactSide& a, const ContactSide& b) { return a.id == id || b.id == id; };
  std::size_t kept = 0;
  for (std::size_t p = 0; p < active_.size(); ++p) {
    Pair pair = active_[p];
    if (!involves(pair.a, pair.b)) {
      // Survivors are moved down in place, which keeps active_ sorted for the next EndStep.
      active_[kept++] = pair;
      continue;
    }
    bool enterPending = false;
    for (ContactEvent& e : events_) {
      if (e.done || e.a.id != pair.a.id || e.b.id != pair.b.id) continue;
      if (e.type == ContactEventType::CollisionEnter || e.type == ContactEventType::TriggerEnter) {
        enterPending = true;
        e.done = true;
      } else if (e.type == ContactEventType::CollisionStay) {
        e.done = true;
      }
    }
    // If the enter was still waiting, listeners never heard of the pair, so it ends without an
    // exit.
    if (!enterPending) {
      Queue(pair.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, pair.a, pair.b, 0, 0,
            Vector3{});
    }
  }
  active_.resize(kept);
}

void ContactTracker::Forget(const Collider* collider) {
  for (ContactEvent& e : events_) {
    // Only the pointer is cleared. The ids stay, so the pair can still be matched and ended.
    if (e.a.collider == collider) e.a.collider = nullptr;
    if (e.b.collider == collider) e.b.collider = nullptr;
  }
  for (Pair& p : active_) {
    if (p.a.collider == collider) p.a.collider = nullptr;
    if (p.b.collider == collider) p.b.collider = nullptr;
  }
}

void ContactTracker::Forget(const Rigidbody* body) {
  for (ContactEvent& e : events_) {
    if (e.a.body == body) e.a.body = nullptr;
    if (e.b.body == body) e.b.body = nullptr;
  }
  for (Pair& p : active_) {
    if (p.a.body == body) p.a.body = nullptr;
    if (p.b.body == body) p.b.body = nullptr;
  }
}

void ContactTracker::Reset() {
  touches_.clear();
  current_.clear();
  active_.clear();
  next_.clear();
  events_.clear();
  points_.clear();
}

}  // namespace engine::detail
