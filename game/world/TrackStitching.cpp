/*
 * Grows one world-space Bezier path from separate path pieces. ClearPath comes first and leaves a
 * placeholder, which the first EncapsulatePath overwrites; later pieces are appended behind a
 * connecting segment. The isCleared flag carries that choice between calls.
 */
#include "game/world/TrackStitching.h"

#include <vector>

#include "engine/bezier/PathComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Orvane::Application::Entities {

void StitchedPath::ClearPath() {
  engine::BezierPath& p = *path_;
  // Stops at four points, the ones a single cubic segment needs.
  for (int i = 0; p.NumPoints() >= 5 && i < 9999; ++i) p.DeleteSegment(0);
  for (int i = 0; i < p.NumPoints(); ++i) p.SetPoint(i, engine::Vector3(0.0f, 0.0f, static_cast<float>(i)));
  isCleared = true;
}

void StitchedPath::EncapsulatePath(engine::PathComponent& piece) {
  engine::BezierPath& p = *path_;
  const engine::BezierPath& q = piece.path();
  const engine::Matrix4x4 toWorld = piece.transform().localToWorldMatrix();
  if (!isCleared) {
    // The old end is appended twice to reserve the connecting segment's two control slots, whose
    // final positions need the new piece's first two points.
    const engine::Vector3 last = p.GetPoint(p.NumPoints() - 1);
    p.AppendPoint(last);
    p.AppendPoint(last);
  }
  for (int i = 0; i < q.NumPoints(); ++i) {
    const engine::Vector3 w = toWorld.MultiplyPoint3x4(q.GetPoint(i));
    if (isCleared) {
      p.SetPoint(i, w);
      if (i == 3) isCleared = false;
      continue;
    }
    p.AppendPoint(w);
    // With 4 old points n is now 8: points 2 and 3 are the old control and end, 4 and 5 the
    // reserved slots, 6 and 7 the new start and control. A gap of 10 gives arms of 4.
    if (i == 1) {
      const int n = p.NumPoints();
      const engine::Vector3 previousControl = p.GetPoint(n - 6);
      const engine::Vector3 previousEnd = p.GetPoint(n - 5);
      const engine::Vector3 start = p.GetPoint(n - 2);
      const engine::Vector3 firstControl = p.GetPoint(n - 1);
      const float d = engine::Vector3::Distance(previousEnd, start);
      p.SetPoint(n - 4, previousEnd + (previousEnd - previousControl).Normalized() * (d * 0.4f));
      p.SetPoint(n - 3, start + (start - firstControl).Normalized() * (d * 0.4f));
    }
  }
  p.SetAnchorNormalAngles(std::vector<float>(q.anchorNormalAngles().begin(), q.anchorNormalAngles().end()));
  p.NotifyPathModified();
}

}  // namespace Orvane::Application::Entities
