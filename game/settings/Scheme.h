#pragma once
// Orvane::Application::Settings::Scheme — one colour scheme of a level: the light, the ambient
// colours, the water and the strength of the fog over the sky. Schemes are the YAML files of the
// content folder "Schemes" (not "Settings"), each with the class key and its fields:
//
//   class: Orvane.Application.Settings.Scheme
//   lightColor: "#FFF2D9"
//   ambientSkyColor: [0.62, 0.72, 0.86, 1]
//   enableWater: true
//   waterColor: "#1E8FD6"
//   waterHeight: -0.6
//   skyboxFogPower: 0.8
//
// ColorSchemeManager loads them and shows one per level.

#include <string_view>

#include "engine/core/Color.h"
#include "framework/resources/BaseSettings.h"

namespace Orvane::Application::Settings {

class Scheme : public Orvane::Settings::SettingsClass<Scheme, Orvane::Settings::BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Scheme";

  // Light Settings
  engine::Color lightColor = engine::Color::White();
  // Ambient Colors
  engine::Color ambientSkyColor = engine::Color::White();
  engine::Color ambientEquatorColor = engine::Color::White();
  engine::Color ambientGroundColor = engine::Color::White();
  // Water Settings
  bool enableWater = true;
  engine::Color waterColor{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Color foamColor = engine::Color::White();
  float waterHeight = -0.5f;
  // Skybox: the sky's own colours (the game's code does not read them; the sky material does).
  engine::Color skyColor{0.35f, 0.6f, 0.95f, 1.0f};
  engine::Color horizonColor{0.8f, 0.88f, 0.95f, 1.0f};
  /// Strength of the fog over the sky, 0 to 10.
  float skyboxFogPower = 0.8f;
  /// The fog's colour over the sky and the far scene.
  engine::Color fogColor{0.8f, 0.88f, 0.95f, 1.0f};

  static void VisitOwnFields(engine::FieldVisitor& v, Scheme& s) {
    v.Field("lightColor", s.lightColor);
    v.Field("ambientSkyColor", s.ambientSkyColor);
    v.Field("ambientEquatorColor", s.ambientEquatorColor);
    v.Field("ambientGroundColor", s.ambientGroundColor);
    v.Field("enableWater", s.enableWater);
    v.Field("waterColor", s.waterColor);
    v.Field("foamColor", s.foamColor);
    v.Field("waterHeight", s.waterHeight);
    v.Field("skyColor", s.skyColor);
    v.Field("horizonColor", s.horizonColor);
    v.Field("skyboxFogPower", s.skyboxFogPower);
    v.Field("fogColor", s.fogColor);
  }
};

}  // namespace Orvane::Application::Settings
