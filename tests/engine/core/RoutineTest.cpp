/*
 * Exercises coroutines that a component starts and the world resumes as frames run. Starting one
 * runs it at once to its first co_await; after that RunFrame resumes it when its wait is over. The
 * coroutines report through pointers to the tests' local containers, so what they record shows how
 * often and when they were resumed. Deactivating or destroying the host object ends its routines,
 * and an exception inside one comes out of RunFrame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Component {};

// Records the frame count once per resumption and -1 on completion, so a test can tell a finished
// routine from a stopped one.
Routine CountFrames(std::vector<std::int64_t>* frames, int n) {
  for (int i = 0; i < n; ++i) {
    frames->push_back(World::Active().clock().frameCount);
    co_await NextFrame{};
  }
  frames->push_back(-1);
}

Routine WaitThenNote(std::vector<std::string>* log, float seconds, bool realtime) {
  co_await WaitSeconds{seconds, realtime};
  log->push_back("waited");
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}

}  // namespace

TEST(Routines, RunToTheFirstSuspensionAtOnceThenOncePerFrame) {
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<std::int64_t> frames;
  host.StartRoutine(CountFrames(&frames, 3));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  // The clock has already advanced when routines resume, so the first frame records 1. The third
  // resumption leaves the loop and adds -1.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 2, -1}));
}

TEST(Routines, WaitSecondsUsesScaledOrRealTime) {
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> scaled, real;
  world.clock().timeScale = 0.0f;  // scaled time stands still
  host.StartRoutine(WaitThenNote(&scaled, 0.05f, false));
  host.StartRoutine(WaitThenNote(&real, 0.05f, true));
  // Four frames last about 0.067 s, past the 0.05 s wait. Three would land right on 0.05, where
  // rounding could decide the result.
  for (int i = 0; i < 4; ++i) world.RunFrame(1.0f / 60);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(real.size(), 1u);
  world.clock().timeScale = 1.0f;
  for (int i = 0; i < 4; ++i) world.RunFrame(1.0f / 60);
  EXPECT_EQ(scaled.size(), 1u);
}

TEST(Routines, WaitUntilResumesWhenTheConditionHolds) {
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  bool open = false;
  std::vector<std::string> log;
  // The pointers are passed as parameters, not captured: parameters live in the coroutine's frame,
  // while this temporary lambda is gone after the statement and its captures would dangle.
  host.StartRoutine([](bool* flag, std::vector<std::string>* out) -> Routine {
    co_await WaitUntil{[flag] { return *flag; }};
    out->push_back("open");
  }(&open, &log));
  world.RunFrame(0.016f);
  EXPECT_TRUE(log.empty());
  open = true;
  world.RunFrame(0.016f);
  EXPECT_EQ(log.size(), 1u);
}

TEST(Routines, StopWithTheirObject) {
  World world;
  GameObject& o = world.CreateObject("o");
  auto& host = o.AddComponent<Host>();
  std::vector<std::int64_t> frames;
  host.StartRoutine(CountFrames(&frames, 100));
  o.SetActive(false);
  o.SetActive(true);
  world.RunFrame(0.016f);
  EXPECT_EQ(frames.size(), 1u);  // stopped by the deactivation, not resumed again

  const RoutineHandle h = host.StartRoutine(CountFrames(&frames, 100));
  host.StopRoutine(h);
  world.RunFrame(0.016f);
  // The second entry comes from starting the routine, which ran to its first wait before
  // StopRoutine.
  EXPECT_EQ(frames.size(), 2u);

  host.StartRoutine(CountFrames(&frames, 100));
  world.Destroy(o);
  world.RunFrame(0.016f);  // resumed once more in the frame it is destroyed at
  world.RunFrame(0.016f);
  // Starting added the third entry and the frame of the destruction the fourth; the last frame
  // adds none.
  EXPECT_EQ(frames.size(), 4u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
  World world;
  GameObject& o = world.CreateObject("o");
  auto& host = o.AddComponent<Host>();
  o.SetActive(false);
  std::vector<std::int64_t> frames;
  EXPECT_THROW(host.StartRoutine(CountFrames(&frames, 1)), std::logic_error);
}

TEST(Routines, AnExceptionPropagatesOutOfTheFrame) {
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  host.StartRoutine(Throws());
  // The routine suspends before it throws, so the exception comes from the frame and not from
  // StartRoutine.
  EXPECT_THROW(world.RunFrame(0.016f), std::runtime_error);
  EXPECT_FALSE(world.inFrame());
  EXPECT_NO_THROW(world.RunFrame(0.016f));  // the failed routine is gone
}
