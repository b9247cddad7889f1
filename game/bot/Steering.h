#pragma once
// Orvane::Application::Bot::Steering — where across the track the bot wants to be: the lateral
// offset that, over the stretch ahead, eats most items of the player's colour and meets the
// fewest items of other colours, obstacles and lose zones.
//
// Each candidate offset across the track is scored against every thing in the look-ahead
// window, from its near end to its far end (a long lose zone counts until the player is past
// all of it): a thing to avoid counts fully when the player's body would touch it at that
// offset, a thing to eat counts most at its middle; either fades out over a short margin beside
// it; nearer things weigh more than farther ones (by the distance to their near end). Items of the
// player's colour attract, other items repel, obstacles repel more and lose zones most. A moving
// obstacle is judged by the way past it: where it will be (ObstacleMotion.h) at each moment the
// runner, at its speed and drifting sideways towards the candidate, goes by it. A
// springboard with a lose zone just behind it attracts strongly (it jumps the zone). A gate
// of another colour repels a little (it would change which items are good). A small cost for
// moving keeps the bot from twitching between equal choices. Fixed work per frame: no
// allocation, candidates x things in the window.

#include <cstdint>
#include <span>

#include "game/bot/TrackPlan.h"

namespace Orvane::Application::Bot {

struct SteeringSettings {
  float lookAhead = 22.0f;      ///< world units ahead of the player that count
  float lookBehind = 0.5f;      ///< things just passed still count (the body is not a point)
  float trackHalfWidth = 2.8f;  ///< candidates span -this .. +this
  float bodyRadius = 0.45f;     ///< the player's half width
  float margin = 0.5f;          ///< beyond touching, a thing's weight fades over this
  float nearWeightDistance = 8.0f;  ///< a thing this far ahead weighs half as much as one at the player
  float moveCost = 0.05f;       ///< per unit of offset away from where the player is heading
  float good = 1.0f, bad = 1.6f, obstacle = 3.0f, lose = 12.0f, otherGate = 0.6f;
  float springboard = 4.0f;       ///< pull of a springboard with a lose zone behind it
  float springboardReach = 16.0f; ///< how far behind a springboard a lose zone makes it worth taking
  float lateralSpeed = 12.0f;     ///< how fast the runner gets sideways to an offset, metres a second
  float passageStep = 0.25f;      ///< the way past a moving obstacle is checked every this many metres
};

struct SteeringInput {
  float playerDistance = 0.0f;  ///< along the track
  float playerOffset = 0.0f;    ///< lateral, where the player is now
  float targetOffset = 0.0f;    ///< lateral, where the player is heading
  std::int32_t colorType = 0;   ///< the player's colour
  float speed = 0.0f;           ///< along the track, metres a second (0: moving things are judged where they are)
};

/// The offset the bot should steer to, within +-trackHalfWidth.
float ChooseOffset(const SteeringInput& input, std::span<const TrackThing> window, const SteeringSettings& settings);

}  // namespace Orvane::Application::Bot
