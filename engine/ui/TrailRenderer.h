#pragma once
// engine::TrailRenderer — the ribbon a moving object leaves behind: each frame it records the
// object's world position (a new point once the object has moved minVertexDistance from the last
// one, the newest point always following the object) and forgets points older than `time`
// seconds of game time. Width and colour run from start (at the object) to end (the oldest point).
//
// The points live in a ring that grows only when a longer trail than ever before is needed, so
// recording does not allocate in steady state.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Material;

struct TrailPoint {
  Vector3 position;
  double time = 0.0;  ///< game time (Clock::time) when recorded
};

class TrailRenderer : public Component {
 public:
  TrailRenderer() = default;

  /// Seconds a point lives; std::invalid_argument when negative.
  float time() const { return time_; }
  void SetTime(float seconds);
  /// World units the object moves before a new point is kept.
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  /// While false no points are added; the existing ones still expire.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool value);
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
  const Color& startColor() const { return startColor_; }
  void SetStartColor(const Color& color) { startColor_ = color; }
  const Color& endColor() const { return endColor_; }
  void SetEndColor(const Color& color) { endColor_ = color; }
  /// nullptr: the renderer's default trail material. Not owned.
  const Material* material() const { return material_; }
  void SetMaterial(const Material* material) { material_ = material; }

  /// Forgets every point (the trail starts again from the object).
  void Clear();
  /// Points of the trail, oldest first, the newest following the object.
  int positionCount() const;
  /// std::out_of_range outside 0..positionCount-1.
  const TrailPoint& GetPoint(int index) const;
  Vector3 GetPosition(int index) const { return GetPoint(index).position; }
  /// Width and colour at `t` along the trail: 0 at the object, 1 at the oldest point.
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  /// Records `position` at game time `now` and drops expired points (LateUpdate does this with
  /// the object's position and the world's clock).
  void Record(const Vector3& position, double now);

 protected:
  void LateUpdate() override;

 private:
  void Push(const TrailPoint& point);
  void Expire(double now);
  const TrailPoint& Fixed(std::size_t i) const { return ring_[(start_ + i) & (ring_.size() - 1)]; }

  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  float startWidth_ = 1.0f;
  float endWidth_ = 0.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White().WithAlpha(0.0f);
  const Material* material_ = nullptr;

  std::vector<TrailPoint> ring_;  // size a power of two once used
  std::size_t start_ = 0;         // the oldest fixed point
  std::size_t count_ = 0;         // fixed points
  TrailPoint head_;               // follows the object
  bool hasHead_ = false;
};

}  // namespace engine
