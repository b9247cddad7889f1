/*
 * Turns the pieces of three blocks into one track and hands the result to the road. BuildPath
 * without arguments fetches the current blocks and passes their transforms to the other overload,
 * which clears the track and then appends start, level and finish. Clearing and appending both go
 * through stitched(), so they share one stitching state.
 */
#include "game/world/PathBuilder.h"

#include <stdexcept>
#include <vector>

#include "engine/bezier/PathComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/Blocks.h"
#include "game/world/GenerationManager.h"
#include "game/world/TrackRoad.h"

namespace Orvane::Application::Entities {

void PathBuilder::Awake() {
  Element::Awake();
  trackPath = gameObject().GetComponent<engine::PathComponent>();
}

engine::PathComponent* PathBuilder::GetPath() { return trackPath; }

StitchedPath& PathBuilder::stitched() {
  if (trackPath == nullptr) trackPath = gameObject().GetComponent<engine::PathComponent>();
  if (trackPath == nullptr) {
    throw std::logic_error("Path builder \"" + gameObject().name() + "\" has no path component on its object");
  }
  // The state is tied to one path object: it is remade if the component now holds another, and
  // otherwise kept so that successive blocks continue the same track.
  if (!stitched_ || &stitched_->path() != &trackPath->path()) stitched_.emplace(trackPath->path());
  return *stitched_;
}

void PathBuilder::IncapsulateChilds(engine::Transform& parent) {
  StitchedPath& track = stitched();
  // Gathered first: deactivating a piece must not hide the pieces gathered after it.
  std::vector<engine::PathComponent*> pieces;
  parent.gameObject().GetComponentsInChildren<engine::PathComponent>(pieces, false);
  for (engine::PathComponent* piece : pieces) {
    // The builder's own path must not be appended to itself. A disabled piece is skipped and its
    // object stays active.
    if (piece == trackPath || !piece->enabled()) continue;
    track.EncapsulatePath(*piece);
    piece->gameObject().SetActive(false);
  }
}

void PathBuilder::BuildPath(engine::Transform& start, engine::Transform& level, engine::Transform& finish) {
  // This call also throws when the component is missing, so trackPath is not null when its vertex
  // path is read below.
  stitched().ClearPath();
  IncapsulateChilds(start);
  IncapsulateChilds(level);
  IncapsulateChilds(finish);
  if (TrackRoad* road = gameObject().GetComponent<TrackRoad>()) road->Build(trackPath->vertexPath());
}

void PathBuilder::BuildPath() {
  using Managers::GenerationManager;
  BaseBlock* start = GenerationManager::GetCurrentStartBlock();
  BaseBlock* level = GenerationManager::GetCurrentLevelBlock();
  BaseBlock* finish = GenerationManager::GetCurrentFinishBlock();
  if (start == nullptr || level == nullptr || finish == nullptr) {
    throw std::logic_error("Path builder \"" + gameObject().name() + "\": the level's blocks are not instantiated");
  }
  BuildPath(start->transform(), level->transform(), finish->transform());
}

}  // namespace Orvane::Application::Entities
