#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every callback as "<name>.<Callback>" into a shared log.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Note(const char* what) { log->push_back(name + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Unpause"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, OneFrameRunsStartUpdateLateUpdateInOrder) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& o = world.CreateObject("o");
  o.AddComponent<Recorder>(&log, "a");
  o.AddComponent<Recorder>(&log, "b");
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();

  world.RunFrame(1.0f / 60);
  EXPECT_EQ(log, (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  log.clear();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(log, (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsDeferAwakeUntilActivated) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = world.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&log, "c");
  world.RunFrame(0.016f);
  EXPECT_TRUE(log.empty());

  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
  log.clear();
  parent.SetActive(false);
  EXPECT_EQ(log, (Log{"c.OnDisable"}));
  log.clear();
  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"c.OnEnable"}));  // Awake only once
}

TEST(Lifecycle, DisabledComponentsGetNoFrameCallsAndStartWaits) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& o = world.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(&log, "r");
  r.SetEnabled(false);
  log.clear();
  world.RunFrame(0.016f);
  EXPECT_TRUE(log.empty());
  r.SetEnabled(true);
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& victim = world.CreateObject("victim");
  world.CreateObject("child", &victim.transform()).AddComponent<Recorder>(&log, "child");
  victim.AddComponent<Recorder>(&log, "v");

  // A component that destroys the victim from its Update.
  struct Killer : Component {
    GameObject* target = nullptr;
    void Update() override {
      if (target != nullptr) world().Destroy(*target);
      target = nullptr;
    }
  };
  auto& killer = world.CreateObject("killer").AddComponent<Killer>();
  world.RunFrame(0.016f);
  log.clear();
  killer.target = &victim;
  world.RunFrame(0.016f);
  // Marked objects get no further callbacks in the frame (no LateUpdate); OnDisable and
  // OnDestroy run at the end of the frame, parents before children.
  EXPECT_EQ(log, (Log{"child.Update", "v.Update", "v.OnDisable", "child.OnDisable", "v.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(world.Find("victim"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Lifecycle, ComponentsAddedDuringUpdateRunFromTheNextFrame) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  struct Spawner : Component {
    Log* log;
    bool done = false;
    explicit Spawner(Log* l) : log(l) {}
    void Update() override {
      if (done) return;
      done = true;
      gameObject().AddComponent<Recorder>(log, "late");
    }
  };
  world.CreateObject("o").AddComponent<Spawner>(&log);
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
  log.clear();
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, ApplicationNotificationsReachEnabledComponents) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  world.CreateObject("on").AddComponent<Recorder>(&log, "on");
  world.CreateObject("off").AddComponent<Recorder>(&log, "off").SetEnabled(false);
  log.clear();
  world.NotifyFocus(false);
  world.NotifyPause(true);
  world.NotifyQuit();
  EXPECT_EQ(log, (Log{"on.Unfocus", "on.Pause", "on.Quit"}));
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& o = world.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(&log, "r");
  Component::Destroy(&r);
  EXPECT_THROW(Component::Destroy(&o.transform()), std::logic_error);
  log.clear();
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.components().size(), 1u);
}

TEST(Lifecycle, SystemsRunAtTheirPhases) {
  Log log;  // outlives the world, whose teardown still reports
  World world;
  world.CreateObject("o").AddComponent<Recorder>(&log, "c");
  log.clear();
  world.AddSystem(FramePhase::AfterLateUpdate, [&] { log.push_back("render"); });
  world.AddSystem(FramePhase::Input, [&] { log.push_back("input"); });
  const auto tween = world.AddSystem(FramePhase::AfterUpdate, [&] { log.push_back("tween"); });
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"input", "c.Start", "c.Update", "tween", "c.LateUpdate", "render"}));
  log.clear();
  world.RemoveSystem(tween);
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"input", "c.Update", "c.LateUpdate", "render"}));
}

// Systems that change the system list from inside their own step: the running step (and what
// it captured) stays intact until it returns.
TEST(Lifecycle, ASystemMayAddAndRemoveSystemsFromInsideItsStep) {
  World world;
  Log log;
  std::uint32_t self = 0;
  const std::string name = "a system that removes itself and then reads what it captured";
  self = world.AddSystem(FramePhase::Input, [&world, &log, &self, name] {
    world.RemoveSystem(self);
    log.push_back(name.substr(0, 8));
  });
  // One that adds many (the list grows while it runs), then reads its own capture.
  bool added = false;
  const std::string tag = "grower";
  world.AddSystem(FramePhase::Input, [&world, &log, &added, tag] {
    if (added) return;
    added = true;
    for (int i = 0; i < 64; ++i) world.AddSystem(FramePhase::AfterUpdate, [] {});
    world.AddSystem(FramePhase::Input, [&log] { log.push_back("new"); });
    log.push_back(tag);
  });
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"a system", "grower"}));  // the new input system waits for the next turn
  log.clear();
  world.RunFrame(0.016f);
  EXPECT_EQ(log, (Log{"new"}));
}

TEST(Lifecycle, TheClockAdvancesWithScale) {
  World world;
  world.clock().timeScale = 0.5f;
  world.RunFrame(0.1f);
  world.RunFrame(0.1f);
  EXPECT_EQ(world.clock().frameCount, 2);
  EXPECT_FLOAT_EQ(world.clock().deltaTime, 0.05f);
  EXPECT_NEAR(world.clock().time, 0.1, 1e-6);
  EXPECT_NEAR(world.clock().unscaledTime, 0.2, 1e-6);
}
