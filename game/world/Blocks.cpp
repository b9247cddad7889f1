/*
 * Finds a block's first path component, forwards a level block's subscriptions to its moving
 * obstacles, and turns its two pivot references into transforms, failing with an error that names
 * block and field when one is unset.
 */
#include "game/world/Blocks.h"

#include <stdexcept>

#include "engine/bezier/PathComponent.h"
#include "engine/core/GameObject.h"
#include "game/world/Obstacles.h"

namespace Orvane::Application::Entities {
namespace {

engine::Transform& Pivot(const engine::ObjectRef& ref, const LevelBlock& block, const char* field) {
  if (ref.get() == nullptr) {
    throw std::logic_error("Level block \"" + block.gameObject().name() + "\" has no " + field);
  }
  return ref.get()->transform();
}

}  // namespace

// Passing true includes inactive children, so a piece is still found after the path builder has
// switched its object off.
engine::PathComponent* BaseBlock::GetPath() { return gameObject().GetComponentInChildren<engine::PathComponent>(true); }

void LevelBlock::Subscribe() {
  Node::Subscribe();
  SubscribeChildrenOfType<MovableObstacle>();
}

void LevelBlock::Unsubscribe() {
  Node::Unsubscribe();
  UnsubscribeChildrenOfType<MovableObstacle>();
}

engine::Transform& LevelBlock::StartPivot() const { return Pivot(startBlockPivot, *this, "startBlockPivot"); }
engine::Transform& LevelBlock::FinishPivot() const { return Pivot(finishBlockPivot, *this, "finishBlockPivot"); }

}  // namespace Orvane::Application::Entities
