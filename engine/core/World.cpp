/*
 * Owns the scene's objects and drives them frame by frame. CreateObject stores an object in
 * objects_ and links its transform under a parent or into roots_; ComponentEnabled and
 * ComponentDisabled keep updateList_ in step with the components that want frame calls. RunFrame
 * then walks the systems, new components, updates and routines in a fixed order. Callbacks may
 * change these lists during a walk, so update entries are nulled, systems and running routines are
 * flagged, and the sweep comes later. Destroy only marks and queues; FlushDestroyed does the
 * deletion near the frame's end.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Not an owning pointer. When the active world dies this goes back to null and no other world
// takes its place, so Active throws until MakeActive is called or a new World is
// default-constructed.
World* activeWorld = nullptr;

// Clears a flag when the scope ends, also by an exception.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
};

}  // namespace

World::World() : World(Detached{}) {
  if (activeWorld == nullptr) activeWorld = this;
}

World::World(Detached) {
  updateList_.reserve(256);
  pendingStart_.reserve(64);
  routines_.reserve(64);
}

// Every turn of the loop takes the last root out of roots_, so it ends once the scene is empty. A
// std::exception is logged here because one that left a destructor would terminate the program.
World::~World() {
  try {
    while (!roots_.empty()) DestroyObjectTree(roots_.back()->gameObject());
  } catch (const std::exception& e) {
    Log::Error(std::string("A component failed while the world was torn down: ") + e.what());
  }
  // A coroutine handle does not own its frame, so those still held must be destroyed by hand.
  for (RoutineEntry& r : routines_)
    if (r.handle) r.handle.destroy();
  if (activeWorld == this) activeWorld = nullptr;
}

World& World::Active() {
  if (activeWorld == nullptr) throw std::logic_error("No world is active: create an engine::World first");
  return *activeWorld;
}

World* World::TryActive() { return activeWorld; }
void World::MakeActive() { activeWorld = this; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
  return CreateObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject& World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  if (transform == nullptr) throw std::invalid_argument("CreateObject(\"" + name + "\") was given no transform");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& object = *owned;
  // The slot is the object's index in objects_. DestroyObjectTree uses it to delete without a
  // search, so the two must stay in agreement.
  object.objectSlot_ = static_cast<std::int32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  object.Attach(std::move(transform));
  Transform& t = object.transform();
  if (parent != nullptr) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
  } else {
    roots_.push_back(&t);
  }
  return object;
}

void World::RemoveRoot(Transform* t) {
  auto it = std::find(roots_.begin(), roots_.end(), t);
  if (it != roots_.end()) roots_.erase(it);
}

// The flag makes a second call do nothing, and likewise a call on a child whose parent is already
// marked. The other way round, child first and then parent, both get queued; destroying the
// parent's tree erases the child's entry, so it is not deleted twice.
void World::Destroy(GameObject& object) {
  if (object.destroying_) return;
  // Mark the whole subtree so that code can tell a dying object from a living one.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
  }
  destroyQueue_.push_back(&object);
}

void World::DestroyImmediate(GameObject& object) { DestroyObjectTree(object); }

void World::DestroyObjectTree(GameObject& object) {
  if (object.activeInHierarchy()) {
    StopRoutinesInTree(object);
    object.Deactivate();
  }
  // This second pass covers a tree that was already inactive, and any routine begun while
  // Deactivate ran.
  StopRoutinesInTree(object);

  // Collect the subtree, parents before children.
  std::vector<GameObject*> tree{&object};
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());

  for (GameObject* o : tree) {
    o->destroying_ = true;
    // OnDestroy may add components, so the loop goes by index and reads the size again each turn.
    // Clearing awoken_ before the call keeps OnDestroy from running twice on one component.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroying_ = true;
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  }

  Transform& t = object.transform();
  if (t.parent_ != nullptr) {
    auto& siblings = t.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parent_ = nullptr;
  } else {
    RemoveRoot(&t);
  }

  // Children are deleted before their parents. Each pointer must leave the queues and the update
  // list before its object goes, or a later pass would follow it into freed memory.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_) {
      Component* raw = c.get();
      std::erase(pendingStart_, raw);
      std::erase(componentDestroyQueue_, raw);
      if (raw->updateSlot_ >= 0) ComponentDisabled(*raw);
    }
    std::erase(destroyQueue_, o);
    const auto slot = static_cast<std::size_t>(o->objectSlot_);
    // Deletion swaps with the last element to avoid shifting the vector. With 5 objects and slot
    // 1, the object from slot 4 moves to slot 1, has its objectSlot_ set to 1, and the doomed one
    // is popped from the end.
    if (slot != objects_.size() - 1) {
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->objectSlot_ = static_cast<std::int32_t>(slot);
    }
    objects_.pop_back();  // deletes the object and its components
  }
}

void World::QueueDestroy(Component& c) {
  c.destroying_ = true;
  componentDestroyQueue_.push_back(&c);
}

// Runs OnDisable, stops the routines, runs OnDestroy, then deletes the component by erasing it
// from its object, so `c` must not be used after this returns. Each flag is cleared before its
// callback so that a nested call does not repeat it.
void World::DestroyComponentNow(Component& c) {
  GameObject& o = c.gameObject();
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    ComponentDisabled(c);
    c.OnDisable();
  }
  StopRoutines(c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  std::erase(pendingStart_, &c);
  if (c.updateSlot_ >= 0) ComponentDisabled(c);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);
}

// A path is split at its first slash: "UI/Panel/Title" looks for roots named "UI" and hands
// "Panel/Title" to Transform::Find. Roots may share a name, so a miss under one goes on to the
// next.
GameObject* World::Find(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* r : roots_) {
      if (r->gameObject().name() != rootName || !r->gameObject().activeSelf()) continue;
      Transform* found = r->Find(nameOrPath.substr(slash + 1));
      if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
    return nullptr;
  }
  // Depth-first search with roots and children pushed in reverse, so they pop in scene order: root
  // A, its child A1, then root B. Skipping an inactive or dying object skips everything below it
  // too.
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& o = t->gameObject();
    if (!o.activeSelf() || o.isDestroying()) continue;
    if (o.name() == nameOrPath) return &o;
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void World::ComponentEnabled(Component& c) {
  if (!c.ReceivesFrameCalls()) return;
  // Compaction renumbers the slots, which would make a running update pass skip or repeat
  // components, so it is left alone during a frame.
  if (updateListHoles_ && !inFrame_) CompactUpdateList();
  if (c.updateSlot_ < 0) {
    c.updateSlot_ = static_cast<std::int32_t>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

// Leaves a hole instead of erasing, so the other components' slots stay valid and a pass over the
// list can go on.
void World::ComponentDisabled(Component& c) {
  if (c.updateSlot_ < 0) return;
  updateList_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
  c.updateSlot_ = -1;
  updateListHoles_ = true;
}

void World::CompactUpdateList() {
  if (!updateListHoles_) return;
  // For [A, null, B], A keeps slot 0 and B moves to slot 1, leaving two entries. `out` never
  // passes the read position, so writing into the list being read is fine.
  std::size_t out = 0;
  for (Component* c : updateList_) {
    if (c == nullptr) continue;
    c->updateSlot_ = static_cast<std::int32_t>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  updateListHoles_ = false;
}

// The inFrame_ flag puts off compaction and the erasing of systems until the passes are over. If a
// callback throws, the later steps are skipped, but objects already queued for destruction stay
// queued and go in the next frame that reaches the flush.
void World::RunFrame(float unscaledSeconds) {
  FlagScope frame(inFrame_);
  clock_.Advance(unscaledSeconds);
  RunSystems(FramePhase::Input);
  RunStarts();
  RunUpdates(false);
  RunRoutines();
  RunSystems(FramePhase::AfterUpdate);
  RunUpdates(true);
  RunSystems(FramePhase::AfterLateUpdate);
  FlushDestroyed();
  CompactUpdateList();
  input_.EndFrame();
}

void World::RunStarts() {
  // Components enabled by a Start are started in the same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Cleared before the test, so a component that has been disabled since it was queued can be
    // queued again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void World::RunUpdates(bool late) {
  // Components enabled during the pass are appended past `count` and first run next frame.
  const std::size_t count = updateList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    // A component enabled during the Update pass is inside the count by the LateUpdate pass, but
    // it has not started yet, so it is skipped until the next frame has run its Start.
    if (c == nullptr || !c->started_ || c->destroying_) continue;
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
}

template <class F>
void World::ForEachEnabled(F&& f) {
  const std::size_t count = updateList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c != nullptr && !c->destroying_) f(*c);
  }
}

void World::NotifyFocus(bool focus) {
  ForEachEnabled([&](Component& c) { c.OnApplicationFocus(focus); });
}
void World::NotifyPause(bool paused) {
  ForEachEnabled([&](Component& c) { c.OnApplicationPause(paused); });
}
void World::NotifyQuit() {
  ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

std::uint32_t World::AddSystem(FramePhase phase, std::function<void()> step) {
  const std::uint32_t id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(step)});
  return id;
}

// During a frame the entry is only flagged, and FlushDestroyed erases it once the last phase is
// over. Ids begin at 1, which leaves 0 free to mean "no system".
void World::RemoveSystem(std::uint32_t id) {
  for (SystemEntry& s : systems_)
    if (s.id == id) s.removed = true;
  if (!inFrame_) std::erase_if(systems_, [](const SystemEntry& s) { return s.removed; });
}

void World::RunSystems(FramePhase phase) {
  const std::size_t count = systems_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (systems_[i].phase == phase && !systems_[i].removed && systems_[i].step) systems_[i].step();
  }
}

// OnDisable and OnDestroy may queue more work, so this repeats until both queues are empty. Each
// entry is popped before its callbacks run, because they may change the queue.
void World::FlushDestroyed() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    if (!componentDestroyQueue_.empty()) {
      Component* c = componentDestroyQueue_.back();
      componentDestroyQueue_.pop_back();
      DestroyComponentNow(*c);
      continue;
    }
    GameObject* o = destroyQueue_.back();
    destroyQueue_.pop_back();
    DestroyObjectTree(*o);
  }
  std::erase_if(systems_, [](const SystemEntry& s) { return s.removed; });
}

// Routines ------------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (!routine) throw std::invalid_argument("StartRoutine was given an empty routine");
  if (!owner.gameObject().activeInHierarchy()) {
    throw std::logic_error("A routine cannot be started on \"" + owner.gameObject().name() +
                           "\" because the object is inactive");
  }
  const RoutineHandle id = nextRoutineId_++;
  routines_.push_back({routine.Release(), &owner, id, false, false});
  // The routine runs at once up to its first wait, before the caller gets the id. An exception
  // thrown in that stretch reaches the caller.
  Resume(routines_.size() - 1);
  return id;
}

// Works by index because a nested StartRoutine can reallocate the vector. Entries are erased only
// at the end of RunRoutines, so the index still names the same routine afterwards.
bool World::Resume(std::size_t index) {
  auto handle = routines_[index].handle;
  routines_[index].running = true;
  handle.resume();
  // The vector may have grown while the routine ran: look the entry up again.
  RoutineEntry& entry = routines_[index];
  entry.running = false;
  // Copied out first, because destroy() frees the promise that holds it.
  std::exception_ptr failure = handle.promise().failure;
  if (failure || handle.done() || entry.stopRequested) {
    handle.destroy();
    entry.handle = nullptr;
    if (failure) std::rethrow_exception(failure);
    return false;
  }
  return true;
}

// A stopped entry stays in place with a null handle, so a loop over the routines keeps its
// indexes; RunRoutines sweeps it out later.
void World::StopRoutineAt(std::size_t index) {
  RoutineEntry& r = routines_[index];
  if (!r.handle) return;
  if (r.running) {
    r.stopRequested = true;  // destroyed once it suspends; a running frame cannot be freed
  } else {
    r.handle.destroy();
    r.handle = nullptr;
  }
}

void World::StopRoutine(Component& owner, RoutineHandle id) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == id && routines_[i].owner == &owner) StopRoutineAt(i);
}

void World::StopRoutines(const Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].owner == &owner) StopRoutineAt(i);
}

// An entry with a null handle may name an owner that is already gone, so the handle is tested
// before the owner is used.
void World::StopRoutinesInTree(const GameObject& root) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].handle && routines_[i].owner->transform().IsChildOf(root.transform())) StopRoutineAt(i);
}

// Routines started during the pass lie past the count; StartRoutine has already run them to their
// first wait.
void World::RunRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle || r.stopRequested) continue;
    const auto& p = r.handle.promise();
    // Tested before the wait condition, so an Until predicate is not called before its frame.
    // Seconds follows the clock's time and RealSeconds its unscaled time; both resume when the
    // clock exactly reaches resumeAt.
    if (clock_.frameCount < p.readyFrame) continue;
    bool ready = true;
    switch (p.wait) {
      case Routine::WaitKind::Seconds: ready = clock_.time >= p.resumeAt; break;
      case Routine::WaitKind::RealSeconds: ready = clock_.unscaledTime >= p.resumeAt; break;
      case Routine::WaitKind::Until: ready = p.until && p.until(); break;
      default: break;
    }
    if (ready) Resume(i);
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

}  // namespace engine
