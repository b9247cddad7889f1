/*
 * Gives one set of calls for colour, fade, fill, placement and flip, whatever components the
 * object carries. The colour and fade calls look the components up each time, take the first match
 * and pass it to the overload for its type; no component is remembered between calls. Position
 * calls work on the anchored position when the transform is a RectTransform and on the plain
 * transform otherwise. The per-axis setters and the Lerp methods read the current value, change it
 * and write it back through the general setters, so a Lerp call makes one step and keeps no
 * progress of its own.
 */
#include "framework/entities/Base.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace Orvane::Entities {

namespace {

engine::ShaderPropertyId BaseColorId() {
  // The name is turned into an id on the first call only; later calls reuse the static.
  static const engine::ShaderPropertyId id = engine::ShaderProperty::ToId(Base::materialColorValue);
  return id;
}

engine::Color WithAlpha(engine::Color c, float alpha) {
  // `c` is a copy, so the caller's colour stays as it was.
  c.a = alpha;
  return c;
}

float Lerp(float current, float target, float factor) {
  // The clamp keeps the result between the two ends: from 10 to 20, a factor of 0.25 gives 12.5,
  // and a factor of 3 gives 20 instead of overshooting to 40.
  return current + (target - current) * engine::Mathf::Clamp01(factor);
}

engine::Vector3 Lerp(const engine::Vector3& current, const engine::Vector3& target, float factor) {
  return engine::Vector3::Lerp(current, target, factor);
}

// The shortest-path step of one Euler angle.
float LerpAngle(float current, float target, float factor) {
  // From 350 to 10 with factor 0.5 the difference is +20, so the result is 360, the same direction
  // as 0. A plain Lerp would give 180 and turn the long way round. The sum is not wrapped back
  // below 360 here.
  return current + Base::DeltaAngle(current, target) * engine::Mathf::Clamp01(factor);
}

}  // namespace

// Repeat brings the difference into one turn, and anything over half a turn is taken the other
// way. From 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
// positive.
float Base::DeltaAngle(float from, float to) {
  float delta = engine::Mathf::Repeat(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;  // in (-180, 180]
}

engine::RectTransform* Base::GetRectTransform() const {
  // Null means the object has a plain transform; the position methods use this result to choose
  // their branch.
  return dynamic_cast<engine::RectTransform*>(&transform());
}

// --- Colour -------------------------------------------------------------------------------

engine::Color Base::GetColor() {
  // The order of the tests matters when an object carries several of these components: the first
  // one found answers and the rest are not looked at.
  const engine::GameObject& o = gameObject();
  if (auto* text = o.GetComponent<engine::Text>()) return text->color();
  if (auto* camera = o.GetComponent<engine::Camera>()) return camera->backgroundColor();
  if (auto* image = o.GetComponent<engine::Image>()) return image->color();
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return sprite->color();
  if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) {
    const engine::Material* material = mesh->MaterialAt(0);
    // A mesh without a material answers black, the same as an object with no component from this
    // list.
    return material != nullptr ? material->GetColor(BaseColorId()) : engine::Color::Black();
  }
  if (auto* raw = o.GetComponent<engine::RawImage>()) return raw->color();
  return engine::Color::Black();
}

void Base::SetColor(float r, float g, float b, float a) { SetColor(engine::Color(r, g, b, a)); }

void Base::SetColor(const engine::Color& color) {
  // One component is coloured per call, the first found in this order. An object with none of them
  // is left alone, without an error.
  const engine::GameObject& o = gameObject();
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return SetColor(*sprite, color);
  if (auto* image = o.GetComponent<engine::Image>()) return SetColor(*image, color);
  if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) return SetColor(*mesh, color);
  if (auto* text = o.GetComponent<engine::Text>()) return SetColor(*text, color);
  if (auto* textMesh = o.GetComponent<engine::TextMesh>()) return SetColor(*textMesh, color);
  if (auto* camera = o.GetComponent<engine::Camera>()) return SetColor(*camera, color);
  if (auto* raw = o.GetComponent<engine::RawImage>()) return SetColor(*raw, color);
}

void Base::SetColor(engine::Camera& camera, const engine::Color& color) { camera.SetBackgroundColor(color); }
void Base::SetColor(engine::SpriteRenderer& renderer, const engine::Color& color) { renderer.SetColor(color); }
void Base::SetColor(engine::Image& image, const engine::Color& color) { image.SetColor(color); }
void Base::SetColor(engine::MeshRenderer& renderer, const engine::Color& color) {
  // The alpha given by the caller is replaced by 1, so a colour with alpha 0.3 leaves this
  // material opaque. To have a mesh both tinted and faded, call SetFade after SetColor; the other
  // way round, the fade is lost.
  if (engine::Material* material = renderer.material())
    material->SetColor(BaseColorId(), engine::Color(color.r, color.g, color.b, 1.0f));
}
void Base::SetColor(engine::Text& text, const engine::Color& color) { text.SetColor(color); }
void Base::SetColor(engine::TextMesh& text, const engine::Color& color) { text.SetColor(color); }
void Base::SetColor(engine::RawImage& image, const engine::Color& color) { image.SetColor(color); }

// --- Fade ---------------------------------------------------------------------------------

float Base::GetFade() {
  // The first component found answers. A result of 0 can mean either fully transparent or that
  // there is nothing here to fade.
  const engine::GameObject& o = gameObject();
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return GetFade(*sprite);
  if (auto* image = o.GetComponent<engine::Image>()) return GetFade(*image);
  if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) return GetFade(*mesh);
  if (auto* group = o.GetComponent<engine::CanvasGroup>()) return GetFade(*group);
  if (auto* text = o.GetComponent<engine::Text>()) return GetFade(*text);
  if (auto* textMesh = o.GetComponent<engine::TextMesh>()) return GetFade(*textMesh);
  if (auto* raw = o.GetComponent<engine::RawImage>()) return GetFade(*raw);
  return 0.0f;
}

float Base::GetFade(engine::SpriteRenderer& renderer) { return renderer.color().a; }
float Base::GetFade(engine::Image& image) { return image.color().a; }
float Base::GetFade(engine::TextMesh& text) { return text.color().a; }
float Base::GetFade(engine::Text& text) { return text.color().a; }
float Base::GetFade(engine::MeshRenderer& renderer) {
  // Slot 0 speaks for the whole mesh. That fits SetFade, which gives the same alpha to each
  // material; alphas set one by one elsewhere would not show here.
  const engine::Material* material = renderer.MaterialAt(0);
  return material != nullptr ? material->GetColor(BaseColorId()).a : 0.0f;
}
float Base::GetFade(engine::CanvasGroup& group) { return group.alpha(); }
float Base::GetFade(engine::RawImage& image) { return image.color().a; }

void Base::SetFade(float fade) {
  const engine::GameObject& o = gameObject();
  // The canvas group is tried before the graphics, so an object with both a group and an Image has
  // its group faded and the Image's own colour left untouched.
  if (auto* group = o.GetComponent<engine::CanvasGroup>()) return SetFade(*group, fade);
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return SetFade(*sprite, fade);
  if (auto* image = o.GetComponent<engine::Image>()) return SetFade(*image, fade);
  if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) return SetFade(*mesh, fade);
  if (auto* text = o.GetComponent<engine::Text>()) return SetFade(*text, fade);
  if (auto* textMesh = o.GetComponent<engine::TextMesh>()) return SetFade(*textMesh, fade);
  if (auto* raw = o.GetComponent<engine::RawImage>()) return SetFade(*raw, fade);
}

// Red, green and blue are read back and written again unchanged, so a fade keeps whatever tint was
// set before it.
void Base::SetFade(engine::SpriteRenderer& renderer, float fade) { renderer.SetColor(WithAlpha(renderer.color(), fade)); }
void Base::SetFade(engine::Image& image, float fade) { image.SetColor(WithAlpha(image.color(), fade)); }
void Base::SetFade(engine::TextMesh& text, float fade) { text.SetColor(WithAlpha(text.color(), fade)); }
void Base::SetFade(engine::Text& text, float fade) { text.SetColor(WithAlpha(text.color(), fade)); }
void Base::SetFade(engine::MeshRenderer& renderer, float fade) {
  // Goes through the whole material list, not just the first slot, so that a mesh with several
  // materials fades as one. Each material keeps its own red, green and blue, and empty slots are
  // skipped.
  for (engine::Material* material : renderer.materials()) {
    if (material == nullptr) continue;
    material->SetColor(BaseColorId(), WithAlpha(material->GetColor(BaseColorId()), fade));
  }
}
void Base::SetFade(engine::CanvasGroup& group, float fade) { group.SetAlpha(fade); }
void Base::SetFade(engine::RawImage& image, float fade) { image.SetColor(WithAlpha(image.color(), fade)); }

// --- Progress -----------------------------------------------------------------------------

float Base::GetProgress() {
  // Progress is the fill amount of an Image. An object without one reads as 0, and SetProgress
  // does nothing to it.
  auto* image = gameObject().GetComponent<engine::Image>();
  return image != nullptr ? image->fillAmount() : 0.0f;
}

void Base::SetProgress(float progress) {
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetFillAmount(progress);
}

// --- Position -----------------------------------------------------------------------------

engine::Vector3 Base::GetPosition() const {
  // For a RectTransform this is the anchored position, not a world position, so values read from a
  // UI object and from a scene object must not be mixed.
  if (const engine::RectTransform* rect = GetRectTransform()) return rect->anchoredPosition3D();
  return transform().position();
}

void Base::SetPosition(const engine::Vector3& position) {
  // Must take the same branch as GetPosition. The per-axis setters read through one and write
  // through the other, and would jump between coordinate systems if the two differed.
  if (engine::RectTransform* rect = GetRectTransform()) return rect->SetAnchoredPosition3D(position);
  transform().SetPosition(position);
}

// The current z is passed along, so a move in two dimensions keeps the object's depth.
void Base::SetPosition(float x, float y) { SetPosition(engine::Vector3(x, y, GetPositionZ())); }

void Base::SetPositionX(float x) {
  // The whole vector is read and written so that y and z keep their values. Setting two axes this
  // way costs two full round trips; the overloads taking several axes write once.
  engine::Vector3 p = GetPosition();
  p.x = x;
  SetPosition(p);
}
void Base::SetPositionY(float y) {
  engine::Vector3 p = GetPosition();
  p.y = y;
  SetPosition(p);
}
void Base::SetPositionZ(float z) {
  engine::Vector3 p = GetPosition();
  p.z = z;
  SetPosition(p);
}

engine::Vector3 Base::GetLocalPosition() const {
  // The same value GetPosition gives for a RectTransform; the two differ only for plain
  // transforms, where this one is relative to the parent.
  if (const engine::RectTransform* rect = GetRectTransform()) return rect->anchoredPosition3D();
  return transform().localPosition();
}

void Base::SetLocalPosition(const engine::Vector3& position) {
  // Mirrors the branch in GetLocalPosition, which the local per-axis setters rely on.
  if (engine::RectTransform* rect = GetRectTransform()) return rect->SetAnchoredPosition3D(position);
  transform().SetLocalPosition(position);
}

void Base::SetLocalPosition(float x, float y) { SetLocalPosition(engine::Vector3(x, y, GetLocalPositionZ())); }

void Base::SetLocalPositionX(float x) {
  engine::Vector3 p = GetLocalPosition();
  p.x = x;
  SetLocalPosition(p);
}
void Base::SetLocalPositionY(float y) {
  engine::Vector3 p = GetLocalPosition();
  p.y = y;
  SetLocalPosition(p);
}
void Base::SetLocalPositionZ(float z) {
  engine::Vector3 p = GetLocalPosition();
  p.z = z;
  SetLocalPosition(p);
}

// --- Rotation -----------------------------------------------------------------------------

engine::Vector3 Base::GetRotation() const { return transform().eulerAngles(); }
// Rotation has no RectTransform branch: UI and scene objects both go through the transform.
engine::Quaternion Base::GetQuaternion() const { return transform().rotation(); }
void Base::SetRotation(const engine::Vector3& degrees) { transform().SetEulerAngles(degrees); }
void Base::SetRotation(const engine::Quaternion& rotation) { transform().SetRotation(rotation); }
void Base::SetRotationX(float x) {
  // The other two angles are written back as eulerAngles returned them, so this works on the Euler
  // form of the rotation, not on the quaternion.
  engine::Vector3 r = GetRotation();
  r.x = x;
  SetRotation(r);
}
void Base::SetRotationY(float y) {
  engine::Vector3 r = GetRotation();
  r.y = y;
  SetRotation(r);
}
void Base::SetRotationZ(float z) {
  engine::Vector3 r = GetRotation();
  r.z = z;
  SetRotation(r);
}

engine::Vector3 Base::GetLocalRotation() const { return transform().localEulerAngles(); }
// The local variants go to the transform's local rotation, relative to the parent, where the ones
// above use its world rotation.
engine::Quaternion Base::GetLocalQuaternion() const { return transform().localRotation(); }
void Base::SetLocalRotation(const engine::Vector3& degrees) { transform().SetLocalEulerAngles(degrees); }
void Base::SetLocalRotation(const engine::Quaternion& rotation) { transform().SetLocalRotation(rotation); }
void Base::SetLocalRotationX(float x) {
  engine::Vector3 r = GetLocalRotation();
  r.x = x;
  SetLocalRotation(r);
}
void Base::SetLocalRotationY(float y) {
  engine::Vector3 r = GetLocalRotation();
  r.y = y;
  SetLocalRotation(r);
}
void Base::SetLocalRotationZ(float z) {
  engine::Vector3 r = GetLocalRotation();
  r.z = z;
  SetLocalRotation(r);
}

// --- Scale --------------------------------------------------------------------------------

engine::Vector3 Base::GetScale() const { return transform().localScale(); }
// Scale is read and written in local terms only. The scale with the parents' share included can be
// read through GetLossyScale, but there is no setter for it here.
void Base::SetScale(const engine::Vector3& scale) { transform().SetLocalScale(scale); }
// Keeps the current z scale, as the two-axis position setters keep z.
void Base::SetScale(float x, float y) { SetScale(engine::Vector3(x, y, GetScaleZ())); }
void Base::SetScaleX(float x) {
  engine::Vector3 s = GetScale();
  s.x = x;
  SetScale(s);
}
void Base::SetScaleY(float y) {
  engine::Vector3 s = GetScale();
  s.y = y;
  SetScale(s);
}
void Base::SetScaleZ(float z) {
  engine::Vector3 s = GetScale();
  s.z = z;
  SetScale(s);
}
engine::Vector3 Base::GetLossyScale() const { return transform().lossyScale(); }

// --- Interpolation ------------------------------------------------------------------------

void Base::LerpPosition(const engine::Vector3& target, float factor) {
  // One read and one write, with the same factor for the three axes.
  SetPosition(Lerp(GetPosition(), target, factor));
}
void Base::LerpPosition(const engine::Vector3& target, const engine::Vector3& factor) {
  // Each axis has its own factor and makes its own read and write. A factor of 0 holds that axis
  // where it is, and a factor of 1 puts it on the target at once.
  LerpPositionX(target.x, factor.x);
  LerpPositionY(target.y, factor.y);
  LerpPositionZ(target.z, factor.z);
}
void Base::LerpPosition(float x, float y, const engine::Vector2& factor) {
  // Z is neither read for a step nor given a target, so it stays where it is.
  LerpPositionX(x, factor.x);
  LerpPositionY(y, factor.y);
}
// Each call starts from the current value, so repeated calls with one factor slow down as they
// near the target: from 0 to 100 with 0.5, the steps give 50, 75 and 87.5. A fixed factor called
// once per frame therefore moves faster at a higher frame rate.
void Base::LerpPositionX(float target, float factor) { SetPositionX(Lerp(GetPositionX(), target, factor)); }
void Base::LerpPositionY(float target, float factor) { SetPositionY(Lerp(GetPositionY(), target, factor)); }
void Base::LerpPositionZ(float target, float factor) { SetPositionZ(Lerp(GetPositionZ(), target, factor)); }

void Base::LerpLocalPosition(const engine::Vector3& target, float factor) {
  // The same step as LerpPosition, taken relative to the parent for a plain transform; on a
  // RectTransform both move the anchored position.
  SetLocalPosition(Lerp(GetLocalPosition(), target, factor));
}
void Base::LerpLocalPosition(const engine::Vector3& target, const engine::Vector3& factor) {
  LerpLocalPositionX(target.x, factor.x);
  LerpLocalPositionY(target.y, factor.y);
  LerpLocalPositionZ(target.z, factor.z);
}
void Base::LerpLocalPosition(float x, float y, const engine::Vector2& factor) {
  LerpLocalPositionX(x, factor.x);
  LerpLocalPositionY(y, factor.y);
}
void Base::LerpLocalPositionX(float target, float factor) {
  SetLocalPositionX(Lerp(GetLocalPositionX(), target, factor));
}
void Base::LerpLocalPositionY(float target, float factor) {
  SetLocalPositionY(Lerp(GetLocalPositionY(), target, factor));
}
void Base::LerpLocalPositionZ(float target, float factor) {
  SetLocalPositionZ(Lerp(GetLocalPositionZ(), target, factor));
}

void Base::LerpRotation(const engine::Vector3& target, float factor) {
  // The three angles are read once, before anything is written, so each step starts from the same
  // rotation.
  const engine::Vector3 current = GetRotation();
  SetRotation(engine::Vector3(LerpAngle(current.x, target.x, factor), LerpAngle(current.y, target.y, factor),
                              LerpAngle(current.z, target.z, factor)));
}
void Base::LerpRotation(const engine::Vector3& target, const engine::Vector3& factor) {
  // Unlike the single-factor version, the axes are written one after another: y starts from the
  // angles read back after x was set, and z from those after both.
  LerpRotationX(target.x, factor.x);
  LerpRotationY(target.y, factor.y);
  LerpRotationZ(target.z, factor.z);
}
// LerpAngle takes the shorter way round, so a target of 10 seen from 350 is reached through 360
// and not back through 180.
void Base::LerpRotationX(float target, float factor) { SetRotationX(LerpAngle(GetRotationX(), target, factor)); }
void Base::LerpRotationY(float target, float factor) { SetRotationY(LerpAngle(GetRotationY(), target, factor)); }
void Base::LerpRotationZ(float target, float factor) { SetRotationZ(LerpAngle(GetRotationZ(), target, factor)); }

void Base::LerpLocalRotation(const engine::Vector3& target, float factor) {
  SetLocalRotation(Lerp(GetLocalRotation(), target, factor));
}
void Base::LerpLocalRotation(const engine::Vector3& target, const engine::Vector3& factor) {
  LerpLocalRotationX(target.x, factor.x);
  LerpLocalRotationY(target.y, factor.y);
  LerpLocalRotationZ(target.z, factor.z);
}
void Base::LerpLocalRotationX(float target, float factor) {
  SetLocalRotationX(Lerp(GetLocalRotationX(), target, factor));
}
void Base::LerpLocalRotationY(float target, float factor) {
  SetLocalRotationY(Lerp(GetLocalRotationY(), target, factor));
}
void Base::LerpLocalRotationZ(float target, float factor) {
  SetLocalRotationZ(Lerp(GetLocalRotationZ(), target, factor));
}

// Works on the local scale, through GetScale and SetScale.
void Base::LerpScale(const engine::Vector3& target, float factor) { SetScale(Lerp(GetScale(), target, factor)); }
void Base::LerpScale(const engine::Vector3& target, const engine::Vector3& factor) {
  LerpScaleX(target.x, factor.x);
  LerpScaleY(target.y, factor.y);
  LerpScaleZ(target.z, factor.z);
}
void Base::LerpScale(float x, float y, const engine::Vector2& factor) {
  // Leaves the z scale without a step of its own.
  LerpScaleX(x, factor.x);
  LerpScaleY(y, factor.y);
}
void Base::LerpScaleX(float target, float factor) { SetScaleX(Lerp(GetScaleX(), target, factor)); }
void Base::LerpScaleY(float target, float factor) { SetScaleY(Lerp(GetScaleY(), target, factor)); }
void Base::LerpScaleZ(float target, float factor) { SetScaleZ(Lerp(GetScaleZ(), target, factor)); }

// --- Flip ---------------------------------------------------------------------------------

bool Base::IsFlippedX() const {
  // Flipping is known only to a SpriteRenderer; an object without one always reads as not flipped.
  const auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  return sprite != nullptr && sprite->flipX();
}
bool Base::IsFlippedY() const {
  const auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  return sprite != nullptr && sprite->flipY();
}
void Base::SetFlipX(bool flip) {
  // Sets the renderer's own flag and leaves the scale alone, so GetScale does not show a flip.
  // Without a SpriteRenderer the call has no effect.
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->SetFlipX(flip);
}
void Base::SetFlipY(bool flip) {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->SetFlipY(flip);
}
void Base::SetFlip(bool x, bool y) {
  // Both flags are set to the given values, not toggled, so passing false clears an earlier flip
  // on that axis.
  SetFlipX(x);
  SetFlipY(y);
}

}  // namespace Orvane::Entities
