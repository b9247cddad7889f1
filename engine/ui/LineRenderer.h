#pragma once
// engine::LineRenderer — a polyline the renderer draws as a camera-facing ribbon: its points, its
// width and colour from start to end, and whether it closes into a loop.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Material;

class LineRenderer : public Component {
 public:
  LineRenderer() = default;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Keeps the first points, adds points at the origin; std::invalid_argument when negative.
  void SetPositionCount(int count);
  /// std::out_of_range outside 0..positionCount-1.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& position);
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(const std::vector<Vector3>& positions);

  /// World space points (true, the default) or points in the object's local space.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool value);
  /// Joins the last point back to the first.
  bool loop() const { return loop_; }
  void SetLoop(bool value);
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width);
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width);
  /// Multiplies both widths.
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier);
  const Color& startColor() const { return startColor_; }
  void SetStartColor(const Color& color);
  const Color& endColor() const { return endColor_; }
  void SetEndColor(const Color& color);
  /// nullptr: the renderer's default line material. Not owned.
  const Material* material() const { return material_; }
  void SetMaterial(const Material* material);

  /// Width and colour at `t` along the line, 0 at the first point and 1 at the last.
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  std::uint32_t version() const { return version_; }

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  void CheckIndex(int index) const;

  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  const Material* material_ = nullptr;
  std::uint32_t version_ = 1;
};

}  // namespace engine
