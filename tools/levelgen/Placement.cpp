/*
 * Expands each feature into one or more objects with a pose and a footprint on the track. Place
 * walks the features in order and picks distances and offsets by kind, At turns these into a pose,
 * and Place then fills in the half extents.
 */
#include "tools/levelgen/Placement.h"

#include <cmath>

namespace levels {
namespace {

// The result points at f inside the layout, so the layout must outlive it and its feature list
// must not change meanwhile.
Placed At(const Track& track, ObjectKind kind, const Feature& f, float distance, float x) {
  Placed p;
  p.kind = kind;
  p.feature = &f;
  p.distance = distance;
  p.x = x;
  p.frame = track.At(distance);
  p.position = p.frame.position + p.frame.right * x;
  p.yaw = YawOf(p.frame.forward);
  p.pitch = PitchOf(p.frame.forward);
  return p;
}

}  // namespace

// Four items land at -3, -1, 1 and 3. A single item goes to the centre, which also avoids dividing
// by zero.
float AcrossOffset(int index, int count) {
  if (count <= 1) return 0.0f;
  return -3.0f + 6.0f * static_cast<float>(index) / static_cast<float>(count - 1);
}

std::vector<Placed> Place(const Layout& layout, const Track& track) {
  std::vector<Placed> out;
  for (const Feature& f : layout.features) {
    switch (f.kind) {
      case FeatureKind::Row:
        for (int i = 0; i < f.count; ++i) {
          Placed p = At(track, ObjectKind::Item, f, f.at + f.gap * static_cast<float>(i), f.x);
          p.halfWidth = p.halfLength = 0.4f;
          out.push_back(p);
        }
        break;
      case FeatureKind::Across:
        for (int i = 0; i < f.count; ++i) {
          Placed p = At(track, ObjectKind::Item, f, f.at, AcrossOffset(i, f.count));
          p.halfWidth = p.halfLength = 0.4f;
          out.push_back(p);
        }
        break;
      case FeatureKind::Zigzag:
        for (int i = 0; i < f.count; ++i) {
          // The phase is in radians and depends on the index, not the distance, so a full weave
          // takes about seven items whatever the gap. The first item sits exactly at x; with amp=2
          // the third is 1.95 m to its right.
          const float phase = static_cast<float>(i) * 0.9f;
          Placed p = At(track, ObjectKind::Item, f, f.at + f.gap * static_cast<float>(i),
                        f.x + f.amplitude * std::sin(phase));
          p.halfWidth = p.halfLength = 0.4f;
          out.push_back(p);
        }
        break;
      case FeatureKind::Gate: {
        // A gate spans the whole road, so it is centred and f.x is not used.
        Placed p = At(track, ObjectKind::Gate, f, f.at, 0.0f);
        p.halfWidth = kRoadHalfWidth;
        p.halfLength = 0.3f;
        out.push_back(p);
        break;
      }
      case FeatureKind::Block: {
        Placed p = At(track, ObjectKind::Block, f, f.at, f.x);
        p.halfWidth = f.width / 2;
        p.halfLength = 0.6f;
        out.push_back(p);
        break;
      }
      case FeatureKind::Spinner: {
        Placed p = At(track, ObjectKind::Spinner, f, f.at, f.x);
        // The bar sweeps a circle, so len=6 reaches 3 m both across and along the road.
        p.halfWidth = p.halfLength = f.length / 2;
        out.push_back(p);
        break;
      }
      case FeatureKind::Shifter: {
        // Its reach is the whole sweep: from x to x + range.
        Placed p = At(track, ObjectKind::Shifter, f, f.at, f.x);
        p.halfWidth = f.width / 2;
        p.halfLength = 0.6f;
        out.push_back(p);
        break;
      }
      case FeatureKind::Spring: {
        Placed p = At(track, ObjectKind::Spring, f, f.at, f.x);
        p.halfWidth = 1.0f;
        p.halfLength = 1.0f;
        out.push_back(p);
        break;
      }
      case FeatureKind::Lose: {
        Placed p = At(track, ObjectKind::Lose, f, f.at, f.x);
        p.halfWidth = f.width / 2;
        p.halfLength = f.length / 2;
        out.push_back(p);
        break;
      }
    }
  }
  return out;
}

}  // namespace levels
