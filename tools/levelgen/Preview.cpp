/*
 * Draws a level from above into a bitmap and saves it as a PNG. WritePreview builds the track,
 * places the objects on it and extends the road with frames for the start and finish areas; the
 * extent of those frames sets the size of the canvas. Shapes are then painted from the bottom up,
 * because Canvas keeps no depth and a later shape simply overwrites an earlier one. Patch draws
 * through Disc, and Disc through Put, which does the clipping.
 */
#include "tools/levelgen/Preview.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/Track.h"

namespace levels {
namespace {

using engine::Color32;
using engine::Vector3;

constexpr float kPixelsPerMetre = 4.0f;
constexpr float kMargin = 12.0f;

// The colour types' preview colours; they follow the runner's colour settings.
const Color32 kColours[] = {{255, 200, 61, 255}, {61, 165, 255, 255}, {255, 79, 139, 255}, {46, 212, 122, 255}};

class Canvas {
 public:
  // The bitmap spans the given box plus the margin on both sides, rounded up to whole pixels: a
  // box 10 m wide gives (10 + 24) * 4 = 136 pixels.
  Canvas(float minX, float minZ, float maxX, float maxZ) : minX_(minX - kMargin), maxZ_(maxZ + kMargin) {
    image_.width = static_cast<int>(std::ceil((maxX - minX + 2 * kMargin) * kPixelsPerMetre));
    image_.height = static_cast<int>(std::ceil((maxZ - minZ + 2 * kMargin) * kPixelsPerMetre));
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4) {
      image_.rgba[i] = 120; image_.rgba[i + 1] = 186; image_.rgba[i + 2] = 222; image_.rgba[i + 3] = 255;
    }
  }
  // A disc of `radius` metres at a point of the level.
  void Disc(const Vector3& at, float radius, Color32 c) {
    const float cx = (at.x - minX_) * kPixelsPerMetre;
    // The low-z edge is worked back from the bitmap's height, so that the rounding up of the
    // height falls on this side and maxZ_ stays exact. x needs no such step, as it counts from
    // minX_.
    const float cy = (at.z - (maxZ_ - static_cast<float>(image_.height) / kPixelsPerMetre)) * kPixelsPerMetre;
    // 0.7 pixel is just under half a pixel's diagonal, so even a disc of radius 0 nearly always
    // reaches a pixel centre. Patch relies on this.
    const float r = std::max(radius * kPixelsPerMetre, 0.7f);
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
  }
  // A rectangle in a track frame: lateral from..to, along from..to (metres).
  void Patch(const Frame& f, float x0, float x1, float z0, float z1, Color32 c, bool checker = false) {
    // Half a pixel between dots (0.125 m) keeps a rotated rectangle from showing holes.
    const float step = 0.5f / kPixelsPerMetre;
    for (float u = x0; u <= x1; u += step)
      for (float v = z0; v <= z1; v += step) {
        Color32 shade = c;
        // Cells are 1 m across and 0.5 m along, dark where the sum is odd: u = 0.3, v = 0.6 gives
        // 0 + 1, dark. floor keeps the cells beside zero the same size; a plain cast would merge
        // -0.5 and 0.5.
        if (checker && ((static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v * 2))) & 1)) shade = {30, 30, 30, 255};
        Disc(f.position + f.right * u + f.forward * v, 0.0f, shade);
      }
  }
  const engine::Bitmap& image() const { return image_; }

 private:
  void Put(int x, int y, Color32 c) {
    // Shapes may reach past the bitmap. Dropping those pixels here keeps the index below within
    // rgba.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = 255;
  }
  engine::Bitmap image_;
  float minX_, maxZ_;
};

// Uses BuildTrack's rule for `right`, so +Z gives (1, 0, 0). distance and piece keep their
// defaults, since drawing needs just the position and axes.
Frame Straight(const Vector3& from, const Vector3& forward, float distance) {
  Frame f;
  f.forward = forward;
  f.right = Vector3(forward.z, 0, -forward.x).Normalized();
  f.position = from + forward * distance;
  return f;
}

}  // namespace

void WritePreview(const Layout& layout, const std::filesystem::path& file) {
  const Track track = BuildTrack(layout);
  const std::vector<Placed> placed = Place(layout, track);
  // Needs a layout with at least one piece: without pieces there are no samples to take the last
  // of.
  const Vector3 finishForward = track.samples.back().forward;
  const Vector3 finishStart = track.end() + finishForward * kBlockGap;
  // The road: the level's track, the start area behind it, the finish area after it.
  std::vector<Frame> road = track.samples;
  for (float d = -13.0f; d < 0; d += 0.25f) road.push_back(Straight(Vector3::Zero(), Vector3::Forward(), d));
  // Begins one gap before finishStart, which is the track's end, so that the road is drawn without
  // a break.
  for (float d = -kBlockGap; d <= 30.0f; d += 0.25f) road.push_back(Straight(finishStart, finishForward, d));
  float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  for (const Frame& f : road) {
    minX = std::min(minX, f.position.x); maxX = std::max(maxX, f.position.x);
    minZ = std::min(minZ, f.position.z); maxZ = std::max(maxZ, f.position.z);
  }
  Canvas canvas(minX, minZ, maxX, maxZ);
  // Two full passes, because kerb and surface drawn frame by frame would let the next kerb disc
  // cover the surface just painted. The 0.5 m difference in radius is what remains as kerb.
  for (const Frame& f : road) canvas.Disc(f.position, kRoadHalfWidth, {235, 235, 235, 255});
  for (const Frame& f : road) canvas.Disc(f.position, kRoadHalfWidth - 0.5f, {92, 98, 112, 255});
  // Height shading: higher road is lighter.
  for (const Frame& f : track.samples) {
    // Road at or below the start's height keeps the base colour; a large negative height would not
    // fit the unsigned lift below.
    if (f.position.y <= 0.05f) continue;
    // 2.5 m gives a lift of 20. The cap of 60, reached at 7.5 m, keeps the sums at 172 or less,
    // within a byte.
    const auto lift = static_cast<std::uint8_t>(std::min(60.0f, f.position.y * 8));
    canvas.Disc(f.position, kRoadHalfWidth - 0.5f,
                {static_cast<std::uint8_t>(92 + lift), static_cast<std::uint8_t>(98 + lift), static_cast<std::uint8_t>(112 + lift), 255});
  }
  canvas.Patch(Straight(Vector3::Zero(), Vector3::Forward(), -12.0f), -3.5f, 3.5f, -0.3f, 0.3f, {76, 175, 80, 255});
  canvas.Patch(Straight(finishStart, finishForward, 10.0f), -3.5f, 3.5f, -0.6f, 0.6f, {245, 245, 245, 255}, true);
  for (const Placed& p : placed) {
    const Frame& f = p.frame;
    const Feature& feature = *p.feature;
    switch (p.kind) {
      // The colour indexes the table directly, so it must be 0 to 3.
      case ObjectKind::Item: canvas.Disc(p.position, 0.45f, kColours[feature.colour]); break;
      case ObjectKind::Gate: canvas.Patch(f, -kRoadHalfWidth, kRoadHalfWidth, -0.35f, 0.35f, kColours[feature.colour]); break;
      case ObjectKind::Block: canvas.Patch(f, p.x - p.halfWidth, p.x + p.halfWidth, -0.5f, 0.5f, {55, 40, 60, 255}); break;
      case ObjectKind::Shifter:
        // The band of travel goes first so that the obstacle, at its leftmost place, lies on top.
        // With x = -2, halfWidth 1 and range 4 the band covers -3 to 3.
        canvas.Patch(f, p.x - p.halfWidth, p.x + feature.range + p.halfWidth, -0.15f, 0.15f, {150, 120, 160, 255});
        canvas.Patch(f, p.x - p.halfWidth, p.x + p.halfWidth, -0.5f, 0.5f, {120, 50, 140, 255});
        break;
      case ObjectKind::Spinner:
        canvas.Disc(p.position, p.halfWidth, {170, 150, 175, 255});
        canvas.Patch(f, p.x - p.halfWidth, p.x + p.halfWidth, -0.25f, 0.25f, {120, 50, 140, 255});
        break;
      case ObjectKind::Spring: canvas.Patch(f, p.x - 1, p.x + 1, -1, 1, {255, 145, 0, 255}); break;
      case ObjectKind::Lose:
        canvas.Patch(f, p.x - p.halfWidth, p.x + p.halfWidth, -p.halfLength, p.halfLength, {200, 30, 30, 255}, true);
        break;
    }
  }
  canvas.image().WritePng(file);
}

}  // namespace levels
