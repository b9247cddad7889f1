#pragma once
// Orvane::Analytics — forwards the level, stage and item events to the reporting functions a
// publisher bridge installs. One forwarder per event, subscribed at initialisation; each calls
// its function with the event's arguments as raised, when one is installed. No batching, no
// buffering, no filtering. Main thread only.

#include "framework/kernel/ItemData.h"
#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Analytics : public StaticInitialization<Analytics> {
 public:
  static inline Multicast<void(int level)> levelStarted;
  static inline Multicast<void(int level)> levelFinished;
  static inline Multicast<void(int level, int score)> levelSucceed;
  static inline Multicast<void(int level, int score)> levelFailed;
  static inline Multicast<void(int level, int stage)> stageStarted;
  static inline Multicast<void(int level, int stage)> stageFinished;
  static inline Multicast<void(int level, int stage)> stageSucceed;
  static inline Multicast<void(int level, int stage)> stageFailed;
  static inline Multicast<void(const ItemData& data)> itemUnlocked;
  static inline Multicast<void(const ItemData& data)> itemRejected;

  /// Subscribes the forwarders to LevelStarted … ItemRejected.
  static void Subscribe();

 private:
  friend StaticInitialization<Analytics>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane
