#pragma once
// Orvane::Application::Bot::BotEyes — what the bot sees of the current level: it walks the three
// blocks once per level and places every trigger along the main track (TrackPlan).
//
// Colour items and gates keep their colour type; obstacles, lose zones and springboards their
// kind. A thing's extent across and along the track comes from its collider (a box, or a
// sphere's bounding box); one under a moving obstacle is marked moving and linked to that
// obstacle, so that its place is measured again every frame and foreseen (ObstacleMotion.h).
// Reading only: the bot never changes the level.

#include "game/bot/TrackPlan.h"

namespace engine {
class VertexPath;
}

namespace Orvane::Application::Bot {

/// The triggers of the current level (GenerationManager's blocks) placed along `track`. Empty
/// when there is no level.
std::vector<TrackThing> SeeLevel(const engine::VertexPath& track);

}  // namespace Orvane::Application::Bot
