#pragma once
// Orvane::Application::Bot::ObstacleMotion — where a moving obstacle will be, as a player who
// has watched it for a while knows: its footprint on the road some seconds from now.
//
// A footprint is a thing's box seen from above, in the track's frame at the thing's distance:
// `across` to the right of the centre line and `along` the track from the thing's distance, with
// two half axes (a rectangle that may be turned). Watch() reads the obstacle above the thing
// once a frame: a RotatingObstacle turns it about the obstacle's origin at 180 / time degrees a
// second once its start delay is over (measured in the road's plane, so a spin about the
// vertical is exact); a ShiftingObstacle slides it along the obstacle's axis with its eased legs
// and pauses, from where it is in its loop now. Without an obstacle, or with its motion stopped,
// the footprint stays where it is. Reading only; no allocation.

#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {
class Component;
}

namespace Orvane::Application::Bot {

struct Footprint {
  float across = 0.0f, along = 0.0f;            ///< the centre
  float axisAcross = 0.0f, axisAlong = 0.0f;    ///< one half axis (the box's local x)
  float otherAcross = 0.0f, otherAlong = 0.0f;  ///< the other (the box's local z)

  /// How far the point lies outside the rectangle (0 on or inside it).
  float Clearance(float pointAcross, float pointAlong) const;
  /// The same for many points: the rectangle's unit axes and half lengths worked out once.
  struct Gauge {
    float across, along, unitAcross, unitAlong, half, otherUnitAcross, otherUnitAlong, otherHalf;
    float Clearance(float pointAcross, float pointAlong) const;
  };
  Gauge MakeGauge() const;
  /// The farthest its corners reach from its centre.
  float Reach() const;
};

class ObstacleMotion {
 public:
  /// The obstacle (a RotatingObstacle or ShiftingObstacle) that moves the thing; none: it stays.
  const engine::Component* mover = nullptr;

  /// Reads the mover's motion as it is now, in the track frame at `trackPoint` (`side` to the
  /// right, `forward` along the track).
  void Watch(const engine::Vector3& trackPoint, const engine::Vector3& side, const engine::Vector3& forward);

  /// `now` (the thing's footprint this frame) as it will be `seconds` later.
  Footprint At(const Footprint& now, float seconds) const;

 private:
  enum class Kind : std::uint8_t { Still, Spin, Shift };
  Kind kind_ = Kind::Still;
  float wait_ = 0.0f;  ///< seconds before the motion starts (a start delay still running)
  // Spin: about this point, at this rate (radians a second, from `across` towards `along`).
  float pivotAcross_ = 0.0f, pivotAlong_ = 0.0f, rate_ = 0.0f;
  // Shift: the whole leg in the track frame, the playhead in the loop and the loop's timing.
  float legAcross_ = 0.0f, legAlong_ = 0.0f, playhead_ = 0.0f, legTime_ = 1.0f, pause1_ = 0.0f, pause2_ = 0.0f;

  /// How far out along its leg a shifting obstacle is at `playhead` seconds into its loop (0 .. 1).
  float Out(float playhead) const;
};

}  // namespace Orvane::Application::Bot
