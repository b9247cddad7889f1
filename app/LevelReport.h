#pragma once
// app::LevelReport — one line on stdout for every level that ends, and the end of the run after
// a number of them:
//
//   level 3 succeeded in 1423 frames
//   level 4 failed in 388 frames
//
// Frames count from the frame the level started (LevelStarted) to the frame it ended, inclusive
// of neither's start. Each line is flushed at once, so a watcher of a pipe sees it as it happens.
// Asked to (--heap-report), each level line is followed by the live heap as the allocator counts
// it (app::LiveHeapBytes), which a long run watches for growth:
//
//   heap 48213344 bytes in use

#include <cstdint>

namespace engine {
class World;
}

namespace app {

class LevelReport {
 public:
  /// Subscribes to the level events; after `stopAfter` finished levels (0: never) it asks
  /// `world` to quit at the end of the frame. With `reportHeap` every level line is followed by
  /// a "heap" line (none where the allocator gives no figure).
  LevelReport(engine::World& world, int stopAfter, bool reportHeap = false);
  ~LevelReport();
  LevelReport(const LevelReport&) = delete;
  LevelReport& operator=(const LevelReport&) = delete;

  int finishedLevels() const { return finished_; }
  int succeededLevels() const { return succeeded_; }

  void OnLevelStarted(int level);
  void OnLevelSucceed(int level, int score);
  void OnLevelFailed(int level, int score);

 private:
  void Report(int level, const char* outcome);

  engine::World& world_;
  int stopAfter_;
  bool reportHeap_;
  int finished_ = 0;
  int succeeded_ = 0;
  std::int64_t startFrame_ = 0;
};

}  // namespace app
