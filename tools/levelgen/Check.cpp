/*
 * Checks that a level layout can be built and played, and counts what it holds. CheckLayout builds
 * the track, rejects one that runs into itself or the start and finish areas, then places the
 * objects and tests each on its own, in pairs, and finally as obstacles that must leave a way
 * through. Positions are mostly road coordinates: distance along the track and x across it. The
 * first problem ends the run through Fail, which throws a LayoutError with the layout line, so a
 * Summary is returned only when every check passes.
 */
#include "tools/levelgen/Check.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <vector>

#include "tools/levelgen/Placement.h"
#include "tools/levelgen/Track.h"

namespace levels {
namespace {

using engine::Vector3;

constexpr float kSteering = 3.0f;      // the runner's centre stays within +-3 m
constexpr float kRunnerRadius = 0.6f;  // half the runner's width at its usual size
constexpr float kStartLength = 12.0f;  // the start block's track, ending one gap before ours
constexpr float kFinishLength = 30.0f;

// A length for messages: "12.5".
std::string M(float metres) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(metres));
  return buffer;
}

[[noreturn]] void Fail(const Layout& layout, int line, const std::string& problem) {
  throw LayoutError(layout.file, line, problem);
}

const char* Name(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Item: return "item";
    case ObjectKind::Gate: return "gate";
    case ObjectKind::Block: return "block";
    case ObjectKind::Spinner: return "spinner";
    case ObjectKind::Shifter: return "shifter";
    case ObjectKind::Spring: return "springboard";
    case ObjectKind::Lose: return "lose zone";
  }
  return "?";
}

void CheckTrack(const Layout& layout, const Track& track) {
  // Samples about a metre apart; two far apart along the track must not come near on the map.
  std::vector<const Frame*> coarse;
  for (std::size_t i = 0; i < track.samples.size(); i += 4) coarse.push_back(&track.samples[i]);
  // Two road widths side by side plus half a metre: centre lines closer than this count as a
  // collision.
  const float clearance = 2 * kRoadHalfWidth + 0.5f;
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    for (std::size_t j = i + 1; j < coarse.size(); ++j) {
      const Frame& a = *coarse[i];
      const Frame& b = *coarse[j];
      // Samples near each other along the track are naturally close on the map, so they say
      // nothing about a crossing.
      if (b.distance - a.distance < 3 * clearance) continue;
      const float dx = a.position.x - b.position.x, dz = a.position.z - b.position.z;
      // Distance is measured on the ground plane, and 5 m of height difference lets one stretch
      // pass over another. The later piece gets the blame, and the message names the earlier one.
      if (dx * dx + dz * dz < clearance * clearance && std::fabs(a.position.y - b.position.y) < 5.0f) {
        Fail(layout, layout.pieces[static_cast<std::size_t>(b.piece)].line,
             "the track runs over itself here (it comes within " + M(std::sqrt(dx * dx + dz * dz)) +
                 " m of the piece on line " + std::to_string(layout.pieces[static_cast<std::size_t>(a.piece)].line) + ")");
      }
    }
  }
  // The start area lies straight behind the origin; the finish area straight on past the end.
  const Vector3 finishDirection = track.samples.back().forward;
  const Vector3 finishStart = track.end() + finishDirection * kBlockGap;
  for (const Frame& f : track.samples) {
    // The track begins at the origin, right beside the start area, so its first stretch would
    // otherwise always be reported.
    if (f.distance > clearance * 2) {
      const Vector3 p = f.position;
      if (p.z < clearance && p.z > -(kStartLength + kBlockGap + clearance) && std::fabs(p.x) < clearance &&
          std::fabs(p.y) < 5.0f) {
        Fail(layout, layout.pieces[static_cast<std::size_t>(f.piece)].line, "the track runs over the start area");
      }
    }
    if (f.distance < track.length - clearance * 2) {
      const Vector3 rel = f.position - finishStart;
      // Splits the offset into a part along the finish direction and a remainder. The remainder
      // includes height, so a track well above the finish area does not count.
      const float along = Vector3::Dot(rel, finishDirection);
      const Vector3 side = rel - finishDirection * along;
      if (along > -clearance && along < kFinishLength + clearance && side.Magnitude() < clearance) {
        Fail(layout, layout.pieces[static_cast<std::size_t>(f.piece)].line, "the track runs over the finish area");
      }
    }
  }
}

void CheckOnRoad(const Layout& layout, const Track& track, const Placed& p) {
  const int line = p.feature->line;
  if (p.distance - p.halfLength < 0 || p.distance + p.halfLength > track.length) {
    Fail(layout, line, std::string("the ") + Name(p.kind) + " at " + M(p.distance) +
                           " m is off the track (it is " + M(track.length) + " m long)");
  }
  float reach = std::fabs(p.x) + p.halfWidth;
  float limit = kRoadHalfWidth;
  // An item is judged by its centre alone, against the steering range instead of the road's edge.
  if (p.kind == ObjectKind::Item) {
    reach = std::fabs(p.x);
    limit = kSteering;  // the runner must be able to reach it, or avoid it
  }
  // A shifter moves between x and x + range, so the farther end counts: x = -1, range 3 and half
  // width 0.5 reach 2.5 m.
  if (p.kind == ObjectKind::Shifter) reach = std::max(std::fabs(p.x), std::fabs(p.x + p.feature->range)) + p.halfWidth;
  // The small tolerance lets an object that ends exactly on the limit pass despite float rounding.
  if (reach > limit + 1e-3f) {
    Fail(layout, line, std::string("the ") + Name(p.kind) + " at " + M(p.distance) +
                           " m reaches " + M(reach) + " m from the centre line (at most " +
                           M(limit) + " m)");
  }
  if (p.kind == ObjectKind::Gate || p.kind == ObjectKind::Spinner || p.kind == ObjectKind::Block) {
    // For a unit forward vector, 0.05 is a slope of about 3 degrees.
    if (std::fabs(p.frame.forward.y) > 0.05f) {
      Fail(layout, line, std::string("the ") + Name(p.kind) + " at " + M(p.distance) +
                             " m stands on a slope; put it on level road");
    }
  }
}

bool Overlap(const Placed& a, const Placed& b) {
  const float along = std::fabs(a.distance - b.distance);
  float ax = a.x, aw = a.halfWidth, bx = b.x, bw = b.halfWidth;
  // Replaces the shifter by the whole strip it sweeps: x = -1, range 3 and half width 0.5 become
  // centre 0.5 and half width 2, covering -1.5 to 2.5.
  if (a.kind == ObjectKind::Shifter) { ax += a.feature->range / 2; aw += a.feature->range / 2; }
  if (b.kind == ObjectKind::Shifter) { bx += b.feature->range / 2; bw += b.feature->range / 2; }
  // Strict comparisons let objects touch edge to edge without counting as overlapping.
  return along < a.halfLength + b.halfLength && std::fabs(ax - bx) < aw + bw;
}

// The open lateral intervals of the steering range where static hazards stand at `distance`.
bool LaneOpen(const std::vector<const Placed*>& hazards) {
  std::vector<std::pair<float, float>> blocked;
  // Widening each hazard by the runner's radius reduces the question to where the runner's centre
  // may be. A block at x = 0 with half width 1 blocks -1.6 to 1.6, leaving lanes on both sides of
  // it within the 3 m steering range.
  for (const Placed* h : hazards) blocked.push_back({h->x - h->halfWidth - kRunnerRadius, h->x + h->halfWidth + kRunnerRadius});
  // The sweep below relies on the intervals being ordered by their left ends; unsorted, it could
  // take a strip blocked by a later interval for a gap.
  std::sort(blocked.begin(), blocked.end());
  float free = -kSteering;
  for (const auto& [from, to] : blocked) {
    if (from > free) return true;
    // The maximum matters when one interval lies inside another: the shorter one must not pull the
    // edge back.
    free = std::max(free, to);
  }
  return free < kSteering;
}

void CheckPassable(const Layout& layout, const std::vector<Placed>& placed) {
  // A spinning bar sweeps its whole circle sooner or later, and the runner cannot wait for it:
  // the sweep counts as standing there.
  std::vector<const Placed*> hazards;
  for (const Placed& p : placed)
    if (p.kind == ObjectKind::Block || p.kind == ObjectKind::Lose || p.kind == ObjectKind::Spinner) hazards.push_back(&p);
  for (const Placed* h : hazards) {
    // Every hazard whose stretch of road meets this one's.
    std::vector<const Placed*> together;
    // The hazard itself is in this list too. The others need only meet this one, not each other,
    // so two short blocks beside different ends of a long one are judged as if side by side, which
    // errs towards reporting.
    for (const Placed* other : hazards)
      if (std::fabs(other->distance - h->distance) < other->halfLength + h->halfLength) together.push_back(other);
    if (LaneOpen(together)) continue;
    // Closed: only a lose zone may close the road, and only with a springboard just before it.
    bool jump = false;
    for (const Placed& p : placed) {
      // The gap from the springboard's centre to the hazard's near edge: a zone at 50 m with half
      // length 3 and a springboard at 42 m give 5 m.
      const float before = h->distance - h->halfLength - p.distance;
      if (p.kind == ObjectKind::Spring && before > 1.0f && before < 10.0f) jump = true;
    }
    // The zone must also be at most 8 m long to be accepted as jumpable.
    if (h->kind == ObjectKind::Lose && jump && h->halfLength * 2 <= 8.0f) continue;
    Fail(layout, h->feature->line,
         std::string("the road is closed at ") + M(h->distance) +
             " m: no lane a runner wide stays open past the " + Name(h->kind) +
             (h->kind == ObjectKind::Lose      ? " (put a springboard 1 to 10 m before a full-width lose zone)"
              : h->kind == ObjectKind::Spinner ? " (its sweep must leave a lane: move it aside, shorten it, or move "
                                                 "what stands beside it)"
                                               : ""));
  }
}

}  // namespace

Summary CheckLayout(const Layout& layout) {
  const Track track = BuildTrack(layout);
  CheckTrack(layout, track);
  const std::vector<Placed> placed = Place(layout, track);
  Summary summary;
  summary.length = track.length;
  summary.pieces = static_cast<int>(layout.pieces.size());
  for (const Placed& p : placed) {
    CheckOnRoad(layout, track, p);
    switch (p.kind) {
      case ObjectKind::Item: ++summary.items; break;
      case ObjectKind::Gate: ++summary.gates; break;
      case ObjectKind::Spring: ++summary.springs; break;
      // Blocks, spinners, shifters and lose zones are counted together as obstacles.
      default: ++summary.obstacles; break;
    }
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      // Items have their own rule: they clash only when closer than 0.6 m both along and across
      // the road. An item against another kind of object still goes through Overlap.
      if (a.kind == ObjectKind::Item && b.kind == ObjectKind::Item) {
        if (std::fabs(a.distance - b.distance) < 0.6f && std::fabs(a.x - b.x) < 0.6f) {
          Fail(layout, b.feature->line, "an item at " + M(b.distance) + " m overlaps one from line " +
                                            std::to_string(a.feature->line));
        }
        continue;
      }
      if (Overlap(a, b)) {
        Fail(layout, b.feature->line, std::string("the ") + Name(b.kind) + " at " + M(b.distance) +
                                          " m overlaps the " + Name(a.kind) + " from line " +
                                          std::to_string(a.feature->line));
      }
    }
  }
  CheckPassable(layout, placed);
  return summary;
}

}  // namespace levels
