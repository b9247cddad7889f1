/*
 * Gives each vertex up to four bones, weighted by its distance to them. The allowed bones are
 * picked once, then scored for each vertex; the best scores are scaled to sum to 1.
 */
#include "tools/chargen/Skinning.h"

#include <algorithm>
#include <cmath>

namespace chargen {
namespace {

// Clamping t keeps the nearest point between the ends; a bone of zero length counts as a point.
float SegmentDistance(const engine::Vector3& p, const engine::Vector3& a, const engine::Vector3& b) {
  const engine::Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  const float t = len2 > 0.0f ? std::clamp(engine::Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Magnitude();
}

}  // namespace

std::vector<VertexWeights> ComputeWeights(const std::vector<Bone>& bones, const std::vector<std::string>& allowed,
                                          const std::vector<engine::Vector3>& positions) {
  std::vector<std::size_t> candidates;
  for (std::size_t b = 0; b < bones.size(); ++b) {
    if (allowed.empty() || std::find(allowed.begin(), allowed.end(), bones[b].name) != allowed.end()) candidates.push_back(b);
  }
  std::vector<VertexWeights> out(positions.size());
  std::vector<std::pair<float, std::size_t>> scored;
  for (std::size_t v = 0; v < positions.size(); ++v) {
    scored.clear();
    for (std::size_t b : candidates) {
      // The falloff keeps a vertex mostly on its nearest bone, with a soft blend across joints.
      const float d = SegmentDistance(positions[v], bones[b].head, bones[b].tail) + 0.02f;
      // Distances of 0.08 and 0.18 become 0.1 and 0.2, scoring 10000 and 625, or weights of about
      // 0.94 and 0.06. The added 0.02 also prevents division by zero.
      scored.emplace_back(1.0f / (d * d * d * d), b);
    }
    std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // With fewer than four candidates the remaining slots keep their defaults.
    const std::size_t n = std::min<std::size_t>(4, scored.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) sum += scored[i].first;
    for (std::size_t i = 0; i < n; ++i) {
      out[v].bones[i] = static_cast<std::uint8_t>(scored[i].second);
      out[v].weights[i] = scored[i].first / sum;
    }
  }
  return out;
}

}  // namespace chargen
