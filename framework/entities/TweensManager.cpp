#include "framework/entities/TweensManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "framework/kernel/Events.h"

namespace Orvane::Managers {

class TweensDriver;

namespace {

struct ManagerState {
  // Lives for the process on purpose: sequences may hold callbacks into objects that are torn
  // down in no particular order at exit, and no tween may run after that anyway.
  engine::TweenEngine* engine = nullptr;
  TweensDriver* driver = nullptr;  // the component that steps the engine, in its world
  std::uint64_t steps = 0;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

engine::TweenEngine& Engine() {
  ManagerState& s = State();
  if (s.engine == nullptr) {
    engine::TweenSettings settings;
    settings.tweenCapacity = TweensManager::tweensCapacity;
    settings.sequenceCapacity = TweensManager::sequencesCapacity;
    settings.defaultEase = engine::Ease::Linear;
    s.engine = new engine::TweenEngine(settings);
  }
  return *s.engine;
}

}  // namespace

// Steps the engine in its world after every Update and routine; leaving the world (it is
// destroyed, or the engine moves) removes the step.
class TweensDriver final : public engine::Component {
 public:
  static constexpr const char* objectName = "tweens";

 protected:
  void Awake() override {
    systemId_ = world().AddSystem(engine::FramePhase::AfterUpdate, [this] { TweensManager::Step(world()); });
  }
  void OnDestroy() override {
    world().RemoveSystem(systemId_);
    if (State().driver == this) {
      State().driver = nullptr;
      Engine().FollowFrames(nullptr);
    }
  }
  bool ReceivesFrameCalls() const override { return false; }

 private:
  std::uint32_t systemId_ = 0;
};

void TweensManager::Initialize() {
  Subscribe();
  Engine();
  if (engine::World* world = engine::World::TryActive()) GetEngine(*world);
}

void TweensManager::Subscribe() {
  Events::ApplicationPaused += Bind<&TweensManager::OnApplicationPaused>();
  Events::ApplicationResumed += Bind<&TweensManager::OnApplicationResumed>();
}

engine::TweenEngine& TweensManager::GetEngine(engine::World& world) {
  EnsureInitialized();
  ManagerState& s = State();
  if (s.driver != nullptr && &s.driver->world() != &world) {
    // Moving to another world: the old driver stops stepping at once and goes with its object.
    TweensDriver* old = s.driver;
    s.driver = nullptr;
    Engine().FollowFrames(nullptr);
    old->gameObject().world().Destroy(old->gameObject());
  }
  if (s.driver == nullptr) {
    engine::GameObject& object = world.CreateObject(TweensDriver::objectName);
    s.driver = &object.AddComponent<TweensDriver>();
    // Stepped once per frame of this world: sequences start in the frame after they are made.
    Engine().FollowFrames(&world);
  }
  return Engine();
}

engine::TweenEngine& TweensManager::GetEngine() {
  EnsureInitialized();
  return Engine();
}

std::uint64_t TweensManager::GetStepCount() { return State().steps; }

void TweensManager::Step(engine::World& world) {
  ManagerState& s = State();
  if (s.driver == nullptr || &s.driver->world() != &world) return;
  const engine::Clock& clock = world.clock();
  ++s.steps;
  Engine().Step(clock.deltaTime, clock.unscaledDeltaTime);
}

void TweensManager::OnApplicationPaused(bool /*audio*/) { GetEngine().PauseAll(); }

void TweensManager::OnApplicationResumed() { GetEngine().PlayAll(); }

}  // namespace Orvane::Managers
