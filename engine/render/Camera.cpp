/*
 * Registers cameras for rendering while they are enabled and converts points between world,
 * viewport and screen space. World-to-screen and screen-to-world conversions both pass through
 * viewport space, and rays are built from two points unprojected at the clip planes. Pixel
 * rectangle, aspect and matrices are worked out from the current target, rectangle and transform
 * on each call, so a resize or a move needs no update step here.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

// Unregistering here as well means it does not depend on OnDisable having run first.
Camera::~Camera() { RenderRegistry::Remove(this); }
void Camera::OnEnable() { RenderRegistry::Add(this); }
void Camera::OnDisable() { RenderRegistry::Remove(this); }

void Camera::AddToStack(Camera& overlay) {
  if (&overlay == this) throw std::invalid_argument("Camera " + gameObject().name() + " cannot stack itself");
  overlay.SetRenderType(CameraRenderType::Overlay);
  if (std::find(stack_.begin(), stack_.end(), &overlay) == stack_.end()) stack_.push_back(&overlay);
}

// The removed camera keeps the Overlay type that AddToStack gave it; a caller that wants it to
// draw on its own must set Base again.
void Camera::RemoveFromStack(Camera& overlay) { std::erase(stack_, &overlay); }

void Camera::AddQuadSource(QuadSource& source) {
  if (std::find(quadSources_.begin(), quadSources_.end(), &source) == quadSources_.end()) {
    quadSources_.push_back(&source);
  }
}

void Camera::RemoveQuadSource(QuadSource& source) { std::erase(quadSources_, &source); }

int Camera::targetWidth() const { return target_ != nullptr ? target_->width() : world().input().screenWidth(); }
int Camera::targetHeight() const { return target_ != nullptr ? target_->height() : world().input().screenHeight(); }

Rect Camera::pixelRect() const {
  const auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // Edges are rounded, not sizes, so cameras side by side leave no gap: on 101 pixels the halves
  // 0..0.5 and 0.5..1 meet at pixel 51 and are 51 and 50 wide.
  const float x0 = std::round(Mathf::Clamp01(rect_.x) * w), y0 = std::round(Mathf::Clamp01(rect_.y) * h);
  const float x1 = std::round(Mathf::Clamp01(rect_.xMax()) * w), y1 = std::round(Mathf::Clamp01(rect_.yMax()) * h);
  return Rect::MinMax(x0, y0, x1, y1);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A rectangle without height yields 1, which avoids dividing by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The translation applies first, then the inverse rotation. The object's scale is left out, so
  // scaling it does not distort the view.
  return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One());
}

Matrix4x4 Camera::ProjectionMatrix(float a) const {
  if (orthographic_) {
    return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_, near_,
                            far_);
  }
  return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4(c, 1.0f);
  // In perspective, w is 0 for a point in the camera's own plane; the tiny divisor keeps the
  // result finite for ordinary coordinates.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // z comes from camera space, not from clip space, so ViewportToWorldPoint can take it back as a
  // distance.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  Vector3 c;
  if (orthographic_) {
    c = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, v.z};
  } else {
    const float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // The visible half height grows with distance: at 60 degrees and z = 10 it is 10 * tan(30°),
    // about 5.77, so viewport y = 1 gives camera-space y = 5.77.
    c = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

CameraRay Camera::ViewportPointToRay(Vector2 viewport) const {
  // Unprojecting one viewport point at both depths serves both projections; orthographic rays come
  // out parallel, perspective ones spread.
  const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, far_});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

CameraRay Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
