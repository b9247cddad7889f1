#pragma once
// engine::World — the scene: every scene object, the frame loop over their components, routines,
// frame systems and deferred destruction.
//
// One world is active at a time (World::Active()); engine code that has no world at hand (Time,
// routines) uses it. The host constructs a world, runs its frames and delivers the platform's
// focus, pause and quit notifications to it. The order of one frame is in RunFrame below.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// Points of the frame at which engine systems (input, tweens, rendering, audio) run.
enum class FramePhase : std::uint8_t {
  Input,            ///< after the clock advanced, before Start and Update
  AfterUpdate,      ///< after every Update and routine, before LateUpdate
  AfterLateUpdate,  ///< after every LateUpdate: rendering, audio, end-of-frame work
};

class World {
 public:
  World();
  /// Tag for a world that never becomes the active one by itself (template prototypes, tools).
  struct Detached {};
  /// A world that is not made active even when it is the first one.
  explicit World(Detached);
  /// Destroys every object at once (OnDisable and OnDestroy run).
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The active world; std::logic_error when there is none.
  static World& Active();
  static World* TryActive();
  /// Makes this world the active one (the first world made is active by itself).
  void MakeActive();

  /// Creates an active object at the origin, as the last child of `parent` (a root if nullptr).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// As above, with `transform` (a Transform subclass such as the UI's RectTransform) as the
  /// object's transform; std::invalid_argument when it is null.
  GameObject& CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  /// Destroys the object and its children at the end of the current frame (or of the next one,
  /// when no frame is running).
  void Destroy(GameObject& object);
  /// Destroys the object and its children at once. Not to be used from inside their callbacks.
  void DestroyImmediate(GameObject& object);
  /// The first active object with this name, searching roots and their descendants in order;
  /// a name with '/' is a path from a root. nullptr when none.
  GameObject* Find(std::string_view nameOrPath) const;

  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }

  /// Asks the host to end the run after the current frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Runs one frame that lasted `unscaledSeconds` of real time:
  ///   1. the clock advances            5. routines resume
  ///   2. Input systems                 6. AfterUpdate systems
  ///   3. Start of new components       7. LateUpdate
  ///   4. Update                        8. AfterLateUpdate systems
  ///   9. deferred destruction
  /// An exception from any callback ends the frame early and propagates.
  void RunFrame(float unscaledSeconds);
  bool inFrame() const { return inFrame_; }

  /// Registers a system run at `phase` every frame, in registration order. Returns an id for
  /// RemoveSystem. Both may be called from inside a running system (itself included): a system
  /// added then first runs at its phase's next turn, one removed runs no more, and the running
  /// step stays intact until it returns.
  std::uint32_t AddSystem(FramePhase phase, std::function<void()> step);
  void RemoveSystem(std::uint32_t id);

  // Platform notifications, delivered to every enabled, active component.
  void NotifyFocus(bool focus);
  void NotifyPause(bool paused);
  void NotifyQuit();

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;
  friend struct Routine::promise_type;

  struct RoutineEntry {
    std::coroutine_handle<Routine::promise_type> handle;
    Component* owner;
    RoutineHandle id;
    bool stopRequested;
    bool running;  // being resumed right now (routines nest through StartRoutine)
  };
  struct SystemEntry {
    std::uint32_t id;
    FramePhase phase;
    std::function<void()> step;
    bool removed = false;  // dropped after the frame: the step may be running right now
  };

  void AddRoot(Transform* t) { roots_.push_back(t); }
  void RemoveRoot(Transform* t);
  std::vector<Transform*>& MutableRoots() { return roots_; }

  void ComponentEnabled(Component& c);
  void ComponentDisabled(Component& c);
  void QueueDestroy(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyObjectTree(GameObject& o);

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, RoutineHandle id);
  void StopRoutines(const Component& owner);
  void StopRoutinesInTree(const GameObject& root);
  bool Resume(std::size_t index);  // false when the routine ended
  void StopRoutineAt(std::size_t index);
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  void FlushDestroyed();
  void CompactUpdateList();
  template <class F>
  void ForEachEnabled(F&& f);

  Clock clock_;
  Input input_;
  bool quitRequested_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> updateList_;  // enabled, active components; nullptr marks a removed entry
  bool updateListHoles_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<RoutineEntry> routines_;
  RoutineHandle nextRoutineId_ = 1;
  std::deque<SystemEntry> systems_;  // a deque: adding from inside a step moves no running step
  std::uint32_t nextSystemId_ = 1;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool inFrame_ = false;
};

}  // namespace engine
