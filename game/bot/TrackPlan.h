#pragma once
// Orvane::Application::Bot::TrackPlan — what lies along the track, as the bot sees it: every
// item, gate, obstacle, springboard and lose zone placed by its distance along the track, its
// lateral offset from the centre line (positive to the right, as the character's own offset) and
// its extent both ways: a lose zone six metres long is still under the runner after its middle
// has gone by.
//
// The plan is made once per level from the scene (see BotEyes.h) and read every frame through a
// cursor that moves forward with the player, so a frame's look never scans the whole level.
// A moving obstacle keeps the distance it had when the plan was made; its offset, extent and
// footprint follow it (Follow), measured across and along the track at that distance, and its
// motion is read so that the bot can tell where it will be (ObstacleMotion.h).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/bot/ObstacleMotion.h"

namespace engine {
class GameObject;
}

namespace Orvane::Application::Bot {

enum class ThingKind : std::uint8_t {
  Item,         ///< a colour item: eat it when it has the player's colour, avoid it otherwise
  Gate,         ///< a colour gate: repaints the player to its colour
  Obstacle,     ///< slows and drains: avoid
  LoseZone,     ///< loses the level: avoid at any price
  Springboard,  ///< throws the player: harmless
};

struct TrackThing {
  float distance = 0.0f;   ///< along the track, world units
  float offset = 0.0f;     ///< lateral, from the centre line, positive to the right
  float halfWidth = 0.3f;  ///< lateral half extent
  float halfLength = 0.3f; ///< half extent along the track: it spans distance +- this
  ThingKind kind = ThingKind::Item;
  std::int32_t colorType = 0;  ///< items and gates
  bool moving = false;     ///< its offset follows its object every frame
  const engine::GameObject* object = nullptr;  ///< skipped while inactive (an eaten item)
  engine::Vector3 trackPoint;  ///< the track's centre at `distance`
  engine::Vector3 side;        ///< the track's right at `distance` (unit)
  engine::Vector3 forward;     ///< the track's direction at `distance` (unit)
  engine::Vector3 boxCenter;   ///< the thing's box in its object's local space
  engine::Vector3 boxHalfSize;
  Footprint footprint;         ///< the box seen from above, as it is now (MeasureAcross)
  ObstacleMotion motion;       ///< how a moving thing moves (its mover; read by Follow)
};

/// Sets `offset`, `halfWidth`, `halfLength` and `footprint` from the thing's box as its object
/// places it now: the box's corners measured across the track at `trackPoint` along `side`, and
/// along it along `forward` (the extent only: `distance` stays).
void MeasureAcross(TrackThing& thing);

class TrackPlan {
 public:
  /// Replaces the plan; sorts the things by distance.
  void Reset(std::vector<TrackThing> things);
  void Clear() { Reset({}); }
  /// Moves the offsets of the moving things to where their objects are now and reads how their
  /// obstacles move.
  void Follow();

  /// The things that reach into [from, to) (their span distance +- halfLength meets it), from
  /// the cursor on, with perhaps a few just before `from` that end before it (the caller skips
  /// those by their span). `from` normally grows between calls (it is the player's distance); a
  /// smaller one starts again at the beginning.
  std::span<const TrackThing> Window(float from, float to);

  std::span<TrackThing> things() { return things_; }
  std::span<const TrackThing> things() const { return things_; }

 private:
  std::vector<TrackThing> things_;
  std::size_t cursor_ = 0;
  float lastFrom_ = 0.0f;
  float reach_ = 0.0f;  ///< the most any thing reaches from its distance along the track, moving ones turned any way
};

}  // namespace Orvane::Application::Bot
