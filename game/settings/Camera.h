#pragma once
// Orvane::Application::Settings::Camera — the follow camera's tuning ("Settings/settings.camera"):
// how the rig follows the player (blend factors per frame, not per second: the game runs at 60
// frames a second), and the camera node's framing in the menu, in play (by the player's growth)
// and at the finish.

#include <cstdint>
#include <string_view>

#include "engine/core/Vector3.h"
#include "framework/resources/BaseSettings.h"

namespace Orvane::Application::Settings {

/// A framing: the camera node's local position and local rotation (Euler angles in degrees).
struct CameraParameters {
  engine::Vector3 position;
  engine::Vector3 rotation;
  static void VisitFields(engine::FieldVisitor& v, CameraParameters& p) {
    v.Field("position", p.position);
    v.Field("rotation", p.rotation);
  }
};

/// A framing reached by a tween of `time` seconds after `delay` seconds.
struct CameraParametersTween : CameraParameters {
  float time = 0.0f;
  float delay = 0.0f;
  static void VisitFields(engine::FieldVisitor& v, CameraParametersTween& p) {
    CameraParameters::VisitFields(v, p);
    v.Field("time", p.time);
    v.Field("delay", p.delay);
  }
};

/// The framing in play: `minParameters` at growthMin and below, `maxParameters` at growthMax and
/// above, in equal steps between. growthMax must be greater than growthMin.
struct CameraParametersGame {
  std::int32_t growthMin = 0;
  std::int32_t growthMax = 1;
  std::int32_t time = 1;   ///< seconds of a growth tween
  std::int32_t delay = 0;  ///< seconds before a growth tween
  CameraParametersTween minParameters;
  CameraParameters maxParameters;

  engine::Vector3 GetTweenPosition(int growth) const {
    return Clamp(minParameters.position, maxParameters.position, growth);
  }
  engine::Vector3 GetTweenRotation(int growth) const {
    return Clamp(minParameters.rotation, maxParameters.rotation, growth);
  }
  /// min + (max - min) / (growthMax - growthMin) x steps, steps = growth - growthMin kept in
  /// 0 .. growthMax - growthMin.
  engine::Vector3 Clamp(const engine::Vector3& min, const engine::Vector3& max, int growth) const;

  static void VisitFields(engine::FieldVisitor& v, CameraParametersGame& p) {
    v.Field("growthMin", p.growthMin);
    v.Field("growthMax", p.growthMax);
    v.Field("time", p.time);
    v.Field("delay", p.delay);
    v.Field("minParameters", p.minParameters);
    v.Field("maxParameters", p.maxParameters);
  }
};

class Camera : public Orvane::Settings::SettingsClass<Camera, Orvane::Settings::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Camera";

  // Follow Player Settings
  engine::Vector3 followLerp{0.1f, 1.0f, 0.1f};  ///< per axis, towards the focal point
  float horizontalLerp = 0.1f;                   ///< 0 .. 1, towards the sideways drift
  float rotationLerp = 0.05f;                    ///< 0 .. 1, turning towards the look-ahead
  float horizontalMoveLimit = 2.0f;              ///< 0 .. 10 world units of sideways drift
  float lookAheadDistance = 5.0f;                ///< 0 .. 20 units of track ahead
  // Camera parameters
  CameraParameters menu;
  CameraParametersGame game;
  CameraParametersTween finish;

  /// Checks the ranges and that game.growthMax > game.growthMin; std::invalid_argument naming
  /// the field otherwise.
  void OnEnable() override;

  static void VisitOwnFields(engine::FieldVisitor& v, Camera& s) {
    v.Field("followLerp", s.followLerp);
    v.Field("horizontalLerp", s.horizontalLerp);
    v.Field("rotationLerp", s.rotationLerp);
    v.Field("horizontalMoveLimit", s.horizontalMoveLimit);
    v.Field("lookAheadDistance", s.lookAheadDistance);
    v.Field("menu", s.menu);
    v.Field("game", s.game);
    v.Field("finish", s.finish);
  }
};

}  // namespace Orvane::Application::Settings
