/*
 * Connects the global level, stage and item events to the static multicasts of Analytics.
 * Subscribe binds one free function to each event, and each function passes its arguments on
 * unchanged.
 */
#include "framework/services/Analytics.h"

#include "framework/kernel/Events.h"

namespace Orvane {
namespace {

void OnLevelStarted(int level) { Analytics::levelStarted(level); }
void OnLevelFinished(int level) { Analytics::levelFinished(level); }
// The second argument is a score here but a stage in the stage forwarders. Both are int, so a
// binding to the wrong one would still compile.
void OnLevelSucceed(int level, int score) { Analytics::levelSucceed(level, score); }
void OnLevelFailed(int level, int score) { Analytics::levelFailed(level, score); }
void OnStageStarted(int level, int stage) { Analytics::stageStarted(level, stage); }
void OnStageFinished(int level, int stage) { Analytics::stageFinished(level, stage); }
void OnStageSucceed(int level, int stage) { Analytics::stageSucceed(level, stage); }
void OnStageFailed(int level, int stage) { Analytics::stageFailed(level, stage); }
// The item arrives by value and is handed on by reference to this local copy, so a reporting
// function must copy whatever it needs after it returns.
void OnItemUnlocked(ItemData data) { Analytics::itemUnlocked(data); }
void OnItemRejected(ItemData data) { Analytics::itemRejected(data); }

}  // namespace

void Analytics::Subscribe() {
  // The forwarders read their multicast at each call, so reporting functions may be installed
  // before or after this runs.
  Events::LevelStarted += Orvane::Bind<&OnLevelStarted>();
  Events::LevelFinished += Orvane::Bind<&OnLevelFinished>();
  Events::LevelSucceed += Orvane::Bind<&OnLevelSucceed>();
  Events::LevelFailed += Orvane::Bind<&OnLevelFailed>();
  Events::StageStarted += Orvane::Bind<&OnStageStarted>();
  Events::StageFinished += Orvane::Bind<&OnStageFinished>();
  Events::StageSucceed += Orvane::Bind<&OnStageSucceed>();
  Events::StageFailed += Orvane::Bind<&OnStageFailed>();
  Events::ItemUnlocked += Orvane::Bind<&OnItemUnlocked>();
  Events::ItemRejected += Orvane::Bind<&OnItemRejected>();
}

}  // namespace Orvane
