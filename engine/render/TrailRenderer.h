#pragma once
// engine::TrailRenderer — a ribbon that fades out behind a moving object.
//
// After each frame's updates (LateUpdate) the object's position is recorded when it has moved
// at least minVertexDistance from the last point; points older than `time` seconds (scaled
// time) fall off the end. The ribbon faces the camera; width and colour run from the start
// values at the object to the end values at the oldest point. Draws with its first material.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
 public:
  /// Seconds a point stays.
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidths(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  const Color& startColor() const { return startColor_; }
  const Color& endColor() const { return endColor_; }
  void SetColors(const Color& start, const Color& end) {
    startColor_ = start;
    endColor_ = end;
  }
  /// While false no new points are added; the trail shrinks away.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool e) { emitting_ = e; }

  /// Removes every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Point `i`, oldest first.
  Vector3 GetPosition(int i) const { return points_.at(static_cast<std::size_t>(i)).position; }

  Bounds bounds() const override;
  void Collect(DrawCollector& collector) const override;

  /// The template fields (RenderComponents.cpp): the Renderer's, then time, minVertexDistance,
  /// widths, colours and emitting. The points are not copied.
  static void VisitFields(FieldVisitor& visitor, TrailRenderer& trail);

 protected:
  void Awake() override { points_.reserve(256); }
  void LateUpdate() override;
  bool ReceivesFrameCalls() const override { return true; }

 private:
  struct Point {
    Vector3 position;
    double born;
  };

  float time_ = 1.0f;
  float minVertexDistance_ = 0.1f;
  float startWidth_ = 1.0f;
  float endWidth_ = 0.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color(1.0f, 1.0f, 1.0f, 0.0f);
  bool emitting_ = true;
  std::vector<Point> points_;
};

}  // namespace engine
