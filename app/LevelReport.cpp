/*
 * Listens to the level events for as long as the object lives, keeping the start frame and two
 * counters. A start event stores the frame, and either ending goes through Report, which counts,
 * prints and may ask the world to quit.
 */
#include "app/LevelReport.h"

#include <cstdio>

#include "app/LiveHeap.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"

namespace app {

LevelReport::LevelReport(engine::World& world, int stopAfter, bool reportHeap)
    : world_(world), stopAfter_(stopAfter), reportHeap_(reportHeap) {
  Orvane::Events::LevelStarted += Orvane::Bind<&LevelReport::OnLevelStarted>(this);
  Orvane::Events::LevelSucceed += Orvane::Bind<&LevelReport::OnLevelSucceed>(this);
  Orvane::Events::LevelFailed += Orvane::Bind<&LevelReport::OnLevelFailed>(this);
}

// The subscriptions hold this object's address, so each one added in the constructor must be
// removed here.
LevelReport::~LevelReport() {
  Orvane::Events::LevelStarted -= Orvane::Bind<&LevelReport::OnLevelStarted>(this);
  Orvane::Events::LevelSucceed -= Orvane::Bind<&LevelReport::OnLevelSucceed>(this);
  Orvane::Events::LevelFailed -= Orvane::Bind<&LevelReport::OnLevelFailed>(this);
}

void LevelReport::OnLevelStarted(int /*level*/) { startFrame_ = world_.clock().frameCount; }

void LevelReport::OnLevelSucceed(int level, int /*score*/) {
  ++succeeded_;
  Report(level, "succeeded");
}

void LevelReport::OnLevelFailed(int level, int /*score*/) { Report(level, "failed"); }

// Failed levels count towards stopAfter_ too. A level started at frame 100 and ended at frame 488
// prints 388.
void LevelReport::Report(int level, const char* outcome) {
  ++finished_;
  std::printf("level %d %s in %lld frames\n", level, outcome,
              static_cast<long long>(world_.clock().frameCount - startFrame_));
  if (reportHeap_) {
    if (const auto bytes = LiveHeapBytes()) std::printf("heap %zu bytes in use\n", *bytes);
  }
  std::fflush(stdout);
  if (stopAfter_ > 0 && finished_ >= stopAfter_) world_.RequestQuit();
}

}  // namespace app
