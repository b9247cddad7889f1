#pragma once
// Orvane::Entities::Base — the first link of the entity chain: one vocabulary for transform,
// interpolation, colour, fade, flip and progress over whatever component kind the object carries.
//
// Colour and fade. The generic operations find the first component kind present on the same
// scene object, in a fixed order per operation, and apply the per-kind operation; the per-kind
// operations are virtual so that a derived entity can redirect them.
//
//   GetColor()   UI text, camera, image, sprite renderer, mesh renderer, raw image
//                (none: opaque black)
//   SetColor(c)  sprite renderer, image, mesh renderer, UI text, text mesh, camera, raw image
//   GetFade()    sprite renderer, image, mesh renderer, canvas group, UI text, text mesh, raw
//                image (none: 0)
//   SetFade(f)   canvas group, sprite renderer, image, mesh renderer, UI text, text mesh, raw image
//
// A camera's colour is its background colour; a mesh renderer's is its material's "_BaseColor"
// (materialColorValue): SetColor writes red, green and blue with alpha 1, SetFade writes only the
// alpha, on every material of the renderer. Missing components are no failure: the operation
// does nothing and returns zero (black for GetColor).
//
// Transform. On a UI object (its transform is a RectTransform) every position getter and
// setter, world or local, reads and writes the rectangle's anchored 3-D position. Rotations are
// Euler angles in degrees; scale is the local scale, lossy scale the world one.
//
// Interpolation. Every Lerp… moves the current value towards a target by a factor clamped to
// [0, 1] and writes it back at once; they are meant to be called every frame (the factor is per
// frame). LerpRotation takes each world Euler axis the shortest way round (the difference in
// (−180, 180]); LerpLocalRotation interpolates the local Euler angles as plain numbers.
//
// Overloads: a derived class that overrides one overload of a virtual family (SetColor, GetFade,
// SetFade) adds `using Base::SetColor;` (etc.) to keep the others visible.
//
// Components are looked up on every call (nothing is cached). Main thread only.

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class MeshRenderer;
class RawImage;
class RectTransform;
class SpriteRenderer;
class Text;
class TextMesh;
}  // namespace engine

namespace Orvane::Entities {

class Base : public engine::Component {
 public:
  /// The colour property of the lit materials.
  static constexpr std::string_view materialColorValue = "_BaseColor";

  Base() = default;
  ~Base() override = default;

  // --- Colour and fade (virtual, in slot order) ---------------------------------------------

  /// The colour of the first of: UI text, camera, image, sprite renderer, mesh renderer, raw
  /// image; opaque black (0, 0, 0, 1) when there is none.
  virtual engine::Color GetColor();
  /// SetColor(Color(r, g, b, a)).
  virtual void SetColor(float r, float g, float b, float a);
  /// Colours the first of: sprite renderer, image, mesh renderer, UI text, text mesh, camera, raw image.
  virtual void SetColor(const engine::Color& color);
  /// The camera's background colour.
  virtual void SetColor(engine::Camera& camera, const engine::Color& color);
  virtual void SetColor(engine::SpriteRenderer& renderer, const engine::Color& color);
  virtual void SetColor(engine::Image& image, const engine::Color& color);
  /// The material's "_BaseColor" = (r, g, b, 1): the colour's alpha is not used.
  virtual void SetColor(engine::MeshRenderer& renderer, const engine::Color& color);
  virtual void SetColor(engine::Text& text, const engine::Color& color);
  virtual void SetColor(engine::TextMesh& text, const engine::Color& color);
  virtual void SetColor(engine::RawImage& image, const engine::Color& color);

  /// The alpha of the first of: sprite renderer, image, mesh renderer, canvas group, UI text,
  /// text mesh, raw image; 0 when there is none.
  virtual float GetFade();
  virtual float GetFade(engine::SpriteRenderer& renderer);
  virtual float GetFade(engine::Image& image);
  virtual float GetFade(engine::TextMesh& text);
  virtual float GetFade(engine::Text& text);
  /// The alpha of the material's "_BaseColor".
  virtual float GetFade(engine::MeshRenderer& renderer);
  virtual float GetFade(engine::CanvasGroup& group);
  virtual float GetFade(engine::RawImage& image);

  /// Sets the alpha (red, green and blue kept) of the first of: canvas group, sprite renderer,
  /// image, mesh renderer, UI text, text mesh, raw image.
  virtual void SetFade(float fade);
  virtual void SetFade(engine::SpriteRenderer& renderer, float fade);
  virtual void SetFade(engine::Image& image, float fade);
  virtual void SetFade(engine::TextMesh& text, float fade);
  virtual void SetFade(engine::Text& text, float fade);
  /// "_BaseColor" = (r, g, b, fade) on every material of the renderer.
  virtual void SetFade(engine::MeshRenderer& renderer, float fade);
  virtual void SetFade(engine::CanvasGroup& group, float fade);
  virtual void SetFade(engine::RawImage& image, float fade);

  /// Hooks for editor-style hierarchy visibility; no run-time effect.
  virtual void ShowInHierarchy() {}
  virtual void HideInHierarchy() {}

  /// The fill amount of the object's image (0 without an image).
  virtual float GetProgress();
  /// Sets the fill amount of the object's image (nothing without an image).
  virtual void SetProgress(float progress);

  // --- Position (world; anchored position for UI) -------------------------------------------

  engine::Vector3 GetPosition() const;
  float GetPositionX() const { return GetPosition().x; }
  float GetPositionY() const { return GetPosition().y; }
  float GetPositionZ() const { return GetPosition().z; }
  void SetPosition(const engine::Vector3& position);
  void SetPosition(float x, float y, float z) { SetPosition(engine::Vector3(x, y, z)); }
  /// Keeps z.
  void SetPosition(float x, float y);
  void SetPositionX(float x);
  void SetPositionY(float y);
  void SetPositionZ(float z);

  // --- Local position (anchored position for UI) --------------------------------------------

  engine::Vector3 GetLocalPosition() const;
  float GetLocalPositionX() const { return GetLocalPosition().x; }
  float GetLocalPositionY() const { return GetLocalPosition().y; }
  float GetLocalPositionZ() const { return GetLocalPosition().z; }
  void SetLocalPosition(const engine::Vector3& position);
  void SetLocalPosition(float x, float y, float z) { SetLocalPosition(engine::Vector3(x, y, z)); }
  /// Keeps z.
  void SetLocalPosition(float x, float y);
  void SetLocalPositionX(float x);
  void SetLocalPositionY(float y);
  void SetLocalPositionZ(float z);

  // --- Rotation (world, Euler degrees) ------------------------------------------------------

  engine::Vector3 GetRotation() const;
  engine::Quaternion GetQuaternion() const;
  float GetRotationX() const { return GetRotation().x; }
  float GetRotationY() const { return GetRotation().y; }
  float GetRotationZ() const { return GetRotation().z; }
  void SetRotation(const engine::Vector3& degrees);
  void SetRotation(const engine::Quaternion& rotation);
  void SetRotation(float x, float y, float z) { SetRotation(engine::Vector3(x, y, z)); }
  /// All three Euler angles set to `rotation`.
  void SetRotation(float rotation) { SetRotation(engine::Vector3(rotation, rotation, rotation)); }
  void SetRotationX(float x);
  void SetRotationY(float y);
  void SetRotationZ(float z);

  // --- Local rotation (Euler degrees) -------------------------------------------------------

  engine::Vector3 GetLocalRotation() const;
  engine::Quaternion GetLocalQuaternion() const;
  float GetLocalRotationX() const { return GetLocalRotation().x; }
  float GetLocalRotationY() const { return GetLocalRotation().y; }
  float GetLocalRotationZ() const { return GetLocalRotation().z; }
  void SetLocalRotation(const engine::Vector3& degrees);
  void SetLocalRotation(const engine::Quaternion& rotation);
  void SetLocalRotation(float x, float y, float z) { SetLocalRotation(engine::Vector3(x, y, z)); }
  /// Only z; x and y kept.
  void SetLocalRotation(float z) { SetLocalRotationZ(z); }
  void SetLocalRotationX(float x);
  void SetLocalRotationY(float y);
  void SetLocalRotationZ(float z);

  // --- Scale (local; lossy = world) ---------------------------------------------------------

  engine::Vector3 GetScale() const;
  float GetScaleX() const { return GetScale().x; }
  float GetScaleY() const { return GetScale().y; }
  float GetScaleZ() const { return GetScale().z; }
  void SetScale(const engine::Vector3& scale);
  void SetScale(float x, float y, float z) { SetScale(engine::Vector3(x, y, z)); }
  /// Keeps z.
  void SetScale(float x, float y);
  /// Uniform.
  void SetScale(float scale) { SetScale(engine::Vector3(scale, scale, scale)); }
  void SetScaleX(float x);
  void SetScaleY(float y);
  void SetScaleZ(float z);
  engine::Vector3 GetLossyScale() const;
  float GetLossyScaleX() const { return GetLossyScale().x; }
  float GetLossyScaleY() const { return GetLossyScale().y; }
  float GetLossyScaleZ() const { return GetLossyScale().z; }

  // --- Interpolation (factor clamped to [0, 1], written back at once) -----------------------

  void LerpPosition(const engine::Vector3& target, float factor);
  void LerpPosition(float x, float y, float z, float factor) { LerpPosition(engine::Vector3(x, y, z), factor); }
  /// Per axis: LerpPositionX, then Y, then Z.
  void LerpPosition(const engine::Vector3& target, const engine::Vector3& factor);
  void LerpPosition(float x, float y, float z, const engine::Vector3& factor) {
    LerpPosition(engine::Vector3(x, y, z), factor);
  }
  /// X and Y only; z untouched.
  void LerpPosition(float x, float y, const engine::Vector2& factor);
  void LerpPositionX(float target, float factor);
  void LerpPositionY(float target, float factor);
  void LerpPositionZ(float target, float factor);

  void LerpLocalPosition(const engine::Vector3& target, float factor);
  void LerpLocalPosition(float x, float y, float z, float factor) {
    LerpLocalPosition(engine::Vector3(x, y, z), factor);
  }
  void LerpLocalPosition(const engine::Vector3& target, const engine::Vector3& factor);
  void LerpLocalPosition(float x, float y, float z, const engine::Vector3& factor) {
    LerpLocalPosition(engine::Vector3(x, y, z), factor);
  }
  void LerpLocalPosition(float x, float y, const engine::Vector2& factor);
  void LerpLocalPositionX(float target, float factor);
  void LerpLocalPositionY(float target, float factor);
  void LerpLocalPositionZ(float target, float factor);

  /// World Euler angles, each axis the shortest way round (350 → 10 passes 0).
  void LerpRotation(const engine::Vector3& target, float factor);
  void LerpRotation(float x, float y, float z, float factor) { LerpRotation(engine::Vector3(x, y, z), factor); }
  void LerpRotation(const engine::Vector3& target, const engine::Vector3& factor);
  void LerpRotation(float x, float y, float z, const engine::Vector3& factor) {
    LerpRotation(engine::Vector3(x, y, z), factor);
  }
  void LerpRotationX(float target, float factor);
  void LerpRotationY(float target, float factor);
  void LerpRotationZ(float target, float factor);

  /// Local Euler angles as plain numbers, no wrap-around (350 → 10 passes 180).
  void LerpLocalRotation(const engine::Vector3& target, float factor);
  void LerpLocalRotation(float x, float y, float z, float factor) {
    LerpLocalRotation(engine::Vector3(x, y, z), factor);
  }
  void LerpLocalRotation(const engine::Vector3& target, const engine::Vector3& factor);
  void LerpLocalRotation(float x, float y, float z, const engine::Vector3& factor) {
    LerpLocalRotation(engine::Vector3(x, y, z), factor);
  }
  void LerpLocalRotationX(float target, float factor);
  void LerpLocalRotationY(float target, float factor);
  void LerpLocalRotationZ(float target, float factor);

  void LerpScale(const engine::Vector3& target, float factor);
  void LerpScale(float x, float y, float z, float factor) { LerpScale(engine::Vector3(x, y, z), factor); }
  void LerpScale(const engine::Vector3& target, const engine::Vector3& factor);
  void LerpScale(float x, float y, float z, const engine::Vector3& factor) {
    LerpScale(engine::Vector3(x, y, z), factor);
  }
  void LerpScale(float x, float y, const engine::Vector2& factor);
  void LerpScaleX(float target, float factor);
  void LerpScaleY(float target, float factor);
  void LerpScaleZ(float target, float factor);

  // --- Flip (sprite renderer; false / nothing without one) ----------------------------------

  bool IsFlippedX() const;
  bool IsFlippedY() const;
  bool IsAnyAxesFlipped() const { return IsFlippedX() || IsFlippedY(); }
  bool IsAllAxesFlipped() const { return IsFlippedX() && IsFlippedY(); }
  void SetFlipX(bool flip);
  void SetFlipY(bool flip);
  void SetFlip(bool x, bool y);

  /// The object's RectTransform, nullptr when its transform is a plain one.
  engine::RectTransform* GetRectTransform() const;

  /// The shortest signed difference from angle `from` to `to` in degrees, in (−180, 180].
  static float DeltaAngle(float from, float to);
};

}  // namespace Orvane::Entities
