/*
 * Turns a parsed layout into the YAML text of a level block, returned as one string. ExpandLayout
 * builds the track first, because Place needs it to stand the features on, then writes the header,
 * the two pivots, the path points and one child per placed object into a single stream. The small
 * helpers format numbers, vectors, poses and names for it. Nothing is kept between calls, and the
 * children follow the order in which Place returns its objects.
 */
#include "tools/levelgen/Expand.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/levelgen/Placement.h"
#include "tools/levelgen/Track.h"

namespace levels {
namespace {

using engine::Vector3;

// Four significant digits are kept, so 12.3456 becomes 12.35 and 3.0 becomes 3. Values very near
// zero are set to plain 0 first; otherwise rounding noise would come out as -0 or 1e-07.
std::string Num(float v) {
  if (std::fabs(v) < 5e-5f) v = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(v));
  return buffer;
}
std::string Vec(const Vector3& v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }
// Flow style on one line, for use inside the braces of an entry; entries with nested blocks take
// PoseLines instead.
std::string Pose(const Vector3& position, float pitch, float yaw) {
  return "position: " + Vec(position) + ", rotation: " + Vec(Vector3(pitch, yaw, 0));
}
// The same as block-style lines, indented by `indent`.
std::string PoseLines(const Vector3& position, float pitch, float yaw, const char* indent) {
  return std::string(indent) + "position: " + Vec(position) + "\n" + indent + "rotation: " + Vec(Vector3(pitch, yaw, 0)) + "\n";
}
// Pads to three digits, so ("Item", 7) gives Item.007; an index above 999 just gets wider.
std::string Id(const char* kind, int index) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s.%03d", kind, index);
  return buffer;
}

}  // namespace

std::string ExpandLayout(const Layout& layout) {
  const Track track = BuildTrack(layout);
  const std::vector<Placed> placed = Place(layout, track);
  std::ostringstream y;
  y << "# Expanded by orvane-levels from " << layout.name << ".layout: edit the layout, not this file.\n";
  if (!layout.title.empty()) y << "# " << layout.title << "\n";
  y << "name: " << layout.name << "\n";
  y << "components:\n";
  // The pivots are referred to by name: these must match the names of the two children written
  // below.
  y << "  - Orvane.Application.Entities.LevelBlock: {startBlockPivot: StartPivot, finishBlockPivot: FinishPivot}\n";
  y << "children:\n";
  // The start block's track ends at its origin, the finish block's starts at its own: each
  // sits one gap away from this block's track, facing along it.
  y << "  - {name: StartPivot, " << Pose(Vector3(0, 0, -kBlockGap), 0, 0) << "}\n";
  const Frame end = track.samples.back();
  y << "  - {name: FinishPivot, " << Pose(track.end() + end.forward * kBlockGap, 0, track.endYaw) << "}\n";
  y << "  - name: Track\n";
  y << "    components:\n";
  y << "      - PathComponent:\n";
  y << "          points:\n";
  for (const Vector3& p : track.points) y << "            - " << Vec(p) << "\n";
  // One counter runs over all kinds, which keeps names distinct: a row of three items and then a
  // gate give Item.001 to Item.003 and Gate.004. Inserting a feature therefore renumbers
  // everything after it.
  int index = 0;
  for (const Placed& p : placed) {
    const Feature& f = *p.feature;
    ++index;
    switch (p.kind) {
      case ObjectKind::Item:
        // Items are lifted off the road and get pitch 0, so they stay upright on a slope, unlike
        // the other objects.
        y << "  - {template: Prefabs/World/Items/item." << f.colour << ", name: " << Id("Item", index) << ", "
          << Pose(p.position + Vector3(0, 0.8f, 0), 0, p.yaw) << "}\n";
        break;
      case ObjectKind::Gate:
        y << "  - {template: Prefabs/World/Gates/gate." << f.colour << ", name: " << Id("Gate", index) << ", "
          << Pose(p.position, p.pitch, p.yaw) << "}\n";
        break;
      case ObjectKind::Block:
        y << "  - {template: Prefabs/World/Obstacles/block, name: " << Id("Block", index) << ", "
          << Pose(p.position, p.pitch, p.yaw) << ", scale: " << Vec(Vector3(f.width, 1, 1)) << "}\n";
        break;
      case ObjectKind::Lose:
        y << "  - {template: Prefabs/World/Obstacles/lose-zone, name: " << Id("Lose", index) << ", "
          << Pose(p.position, p.pitch, p.yaw) << ", scale: " << Vec(Vector3(f.width, 1, f.length)) << "}\n";
        break;
      case ObjectKind::Spinner:
        // The parent carries pose and motion while the length scales the bar alone; scaling the
        // parent would stretch the post too.
        y << "  - name: " << Id("Spinner", index) << "\n";
        y << PoseLines(p.position, p.pitch, p.yaw, "    ");
        y << "    components:\n";
        y << "      - Orvane.Application.Entities.RotatingObstacle: {axis: [0, 1, 0], time: " << Num(f.time)
          << ", delayOnStart: " << Num(f.delay) << ", randomRotationDirection: true}\n";
        y << "      - Rigidbody: {isKinematic: true, useGravity: false}\n";
        y << "    children:\n";
        y << "      - {template: Prefabs/World/Obstacles/spinner-post, name: Post}\n";
        y << "      - {template: Prefabs/World/Obstacles/spinner-bar, name: Bar, scale: " << Vec(Vector3(f.length, 1, 1))
          << "}\n";
        break;
      case ObjectKind::Shifter:
        y << "  - name: " << Id("Shifter", index) << "\n";
        y << PoseLines(p.position, p.pitch, p.yaw, "    ");
        y << "    components:\n";
        y << "      - Orvane.Application.Entities.ShiftingObstacle: {axis: [1, 0, 0], moveRange: " << Num(f.range)
          << ", time: " << Num(f.time) << ", delayOnStart: " << Num(f.delay) << ", pause1: 0.3, pause2: 0.3}\n";
        y << "      - Rigidbody: {isKinematic: true, useGravity: false}\n";
        y << "    children:\n";
        y << "      - {template: Prefabs/World/Obstacles/block, name: Block, scale: " << Vec(Vector3(f.width, 1, 1))
          << "}\n";
        break;
      case ObjectKind::Spring:
        y << "  - name: " << Id("Spring", index) << "\n";
        y << PoseLines(p.position, p.pitch, p.yaw, "    ");
        y << "    components:\n";
        // The box is 2 by 2 on the ground, matching the half extents of 1.0 that Place gives a
        // spring, and spans heights 0 to 0.8.
        y << "      - BoxCollider: {isTrigger: true, center: [0, 0.4, 0], size: [2, 0.8, 2]}\n";
        y << "      - Orvane.Application.Entities.SpringboardTrigger: {jumpImpulse: " << Num(f.impulse)
          << ", audioNodeContainer: Sound}\n";
        y << "    children:\n";
        y << "      - {template: Prefabs/World/Props/springboard, name: Look}\n";
        y << "      - {name: Sound, position: [0, 0.5, 0], components: [{Orvane.Entities.Node: {}}]}\n";
        break;
    }
  }
  return y.str();
}

}  // namespace levels
