#pragma once
// engine::Camera — a view of the scene: projection, clearing, culling mask, target, and the
// conversions between world, viewport and screen.
//
// Cameras look along their object's forward (+Z) axis with +Y up. Screen points are pixels
// with the origin at the bottom left (as engine::Input reports the pointer); viewport points
// run 0..1 over the camera's rectangle. A point's z in either is its distance in metres in
// front of the camera along its forward axis.
//
// Base cameras draw by ascending depth (those with a target texture first); each draws the
// overlay cameras of its stack right after itself, into the same target, over its image (the
// UI camera over the main camera). An overlay camera outside every stack draws nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class FieldVisitor;
class QuadSource;
class RenderTexture;

enum class CameraClearFlags : std::uint8_t {
  Skybox,      ///< the sky material of RenderSettings, else the background colour
  SolidColor,  ///< the background colour
  Depth,       ///< keeps the colour, clears depth
  Nothing,
};

enum class CameraRenderType : std::uint8_t {
  Base,     ///< draws on its own
  Overlay,  ///< draws only through a base camera's stack, clearing depth only
};

struct CameraRay {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  ~Camera() override;

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) { orthographic_ = o; }
  /// Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  /// Half the view height in metres (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetNearClipPlane(float d) { near_ = d; }
  void SetFarClipPlane(float d) { far_ = d; }

  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  /// Bit i set: objects on layer i are drawn.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  /// The part of the target drawn into, 0..1 on both axes.
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }

  /// Where the camera draws: a texture (owned elsewhere; must outlive its use) or nullptr for
  /// the screen.
  RenderTexture* targetTexture() const { return target_; }
  void SetTargetTexture(RenderTexture* texture) { target_ = texture; }

  CameraRenderType renderType() const { return renderType_; }
  void SetRenderType(CameraRenderType type) { renderType_ = type; }
  /// Overlay cameras drawn after this one, in order.
  const std::vector<Camera*>& cameraStack() const { return stack_; }
  /// Appends an overlay camera (it becomes an Overlay camera); std::invalid_argument for this
  /// camera itself. Listing one twice has no effect.
  void AddToStack(Camera& overlay);
  void RemoveFromStack(Camera& overlay);

  /// 2-D geometry drawn in this camera's pass after the scene (the UI canvas). Sources must
  /// remove themselves before they die.
  void AddQuadSource(QuadSource& source);
  void RemoveQuadSource(QuadSource& source);
  const std::vector<QuadSource*>& quadSources() const { return quadSources_; }

  /// The size of the target (texture or screen) in pixels.
  int targetWidth() const;
  int targetHeight() const;
  /// The camera's rectangle on its target, in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  /// World to camera space (camera at the origin looking along +Z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  /// Camera space to GL clip space for the current aspect.
  Matrix4x4 projectionMatrix() const { return ProjectionMatrix(aspect()); }
  /// Camera space to GL clip space for a viewport of the given width / height.
  Matrix4x4 ProjectionMatrix(float aspect) const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  /// The ray from the near plane through a viewport / screen point.
  CameraRay ViewportPointToRay(Vector2 viewport) const;
  CameraRay ScreenPointToRay(Vector2 screen) const;

  /// The template fields (RenderComponents.cpp): projection, clipping, clearing, culling mask,
  /// depth, viewport rect and render type. The target texture and the camera stack are set by
  /// code.
  static void VisitFields(FieldVisitor& visitor, Camera& camera);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.19f, 0.3f, 0.47f, 1.0f};
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  float depth_ = 0.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  RenderTexture* target_ = nullptr;
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Camera*> stack_;
  std::vector<QuadSource*> quadSources_;
};

}  // namespace engine
