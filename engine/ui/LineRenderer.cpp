/*
 * Holds a polyline's points, widths, colours and material, and raises version_ on each successful
 * write, so that a reader comparing version() can tell that something changed. Setters do not
 * compare old and new values, so writing the same value again also counts as a change. Bad indices
 * and negative counts throw before anything is stored or counted.
 */
#include "engine/ui/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

void LineRenderer::CheckIndex(int index) const {
  if (index < 0 || index >= positionCount()) {
    throw std::out_of_range("LineRenderer on \"" + gameObject().name() + "\" has no point " + std::to_string(index) +
                            " (it has " + std::to_string(positionCount()) + ")");
  }
}

void LineRenderer::SetPositionCount(int count) {
  // Checked before the cast below, which would turn a negative count into a huge size.
  if (count < 0) {
    throw std::invalid_argument("LineRenderer on \"" + gameObject().name() + "\": point count " +
                                std::to_string(count) + " is negative");
  }
  positions_.resize(static_cast<std::size_t>(count));
  ++version_;
}

Vector3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index);
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  CheckIndex(index);
  positions_[static_cast<std::size_t>(index)] = position;
  ++version_;
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
  // Replaces the whole list, so positionCount() becomes the size of the argument.
  positions_.assign(positions.begin(), positions.end());
  ++version_;
}

void LineRenderer::SetUseWorldSpace(bool value) {
  useWorldSpace_ = value;
  ++version_;
}

void LineRenderer::SetLoop(bool value) {
  loop_ = value;
  ++version_;
}

void LineRenderer::SetStartWidth(float width) {
  startWidth_ = width;
  ++version_;
}

void LineRenderer::SetEndWidth(float width) {
  endWidth_ = width;
  ++version_;
}

void LineRenderer::SetWidthMultiplier(float multiplier) {
  widthMultiplier_ = multiplier;
  ++version_;
}

void LineRenderer::SetStartColor(const Color& color) {
  startColor_ = color;
  ++version_;
}

void LineRenderer::SetEndColor(const Color& color) {
  endColor_ = color;
  ++version_;
}

void LineRenderer::SetMaterial(const Material* material) {
  material_ = material;
  ++version_;
}

// Widths 1 to 3 with multiplier 2 give 2 * 2 = 4 at t = 0.5.
float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth_, endWidth_, t) * widthMultiplier_; }

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }

}  // namespace engine
