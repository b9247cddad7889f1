#pragma once
// engine::Light — the scene's directional light: colour and intensity, shining along the
// object's forward axis. The first enabled light of the world lights the frame.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class FieldVisitor;

enum class LightType : std::uint8_t { Directional };

class Light final : public Component {
 public:
  ~Light() override;

  LightType type() const { return LightType::Directional; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// Multiplies the colour; 1 is the authored brightness.
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  /// Whether the light casts shadows (the scene renderer's shadow pass; one light at most).
  bool shadows() const { return shadows_; }
  void SetShadows(bool s) { shadows_ = s; }
  /// The way the light travels: the object's forward axis.
  Vector3 direction() const;

  /// The template fields (RenderComponents.cpp): color, intensity, shadows.
  static void VisitFields(FieldVisitor& visitor, Light& light);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  Color color_ = Color::White();
  float intensity_ = 1.0f;
  bool shadows_ = false;
};

}  // namespace engine
