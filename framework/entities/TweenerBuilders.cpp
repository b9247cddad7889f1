// Tweener: the builders. Each makes one tween on the entity's engine and appends it to the
// current sequence (Add); a builder that finds nothing to animate returns an empty tween.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/entities/Tweener.h"

namespace Orvane::Entities {

using engine::Getter;
using engine::Setter;
using engine::Vector2;
using engine::Vector3;

namespace {

// The function-local static converts the property name on the first call and reuses the id
// afterwards, so the material getters and setters below can call this at each tween step without
// repeating the lookup.
engine::ShaderPropertyId BaseColorId() {
  static const engine::ShaderPropertyId id = engine::ShaderProperty::ToId(Base::materialColorValue);
  return id;
}

// The returned getter holds the bare pointer and does not extend the material's life, so the
// material has to outlive whatever tween uses it. The same goes for the component pointers
// captured throughout these builders.
Getter<float> MaterialAlpha(engine::Material* m) {
  return [m] { return m->GetColor(BaseColorId()).a; };
}
// Reads the colour back before each write so that red, green and blue keep whatever value they
// have at that moment. A material at (0.2, 0.4, 0.6, 1) given 0.5 becomes (0.2, 0.4, 0.6, 0.5).
Setter<float> SetMaterialAlpha(engine::Material* m) {
  return [m](float a) {
    engine::Color c = m->GetColor(BaseColorId());
    c.a = a;
    m->SetColor(BaseColorId(), c);
  };
}

// Works for any component that has color() and SetColor(), which is how sprites, images, texts and
// raw images share it. It only creates the tween; the caller must still pass the result to Add.
template <class G>
engine::Tween FadeGraphic(engine::TweenEngine& engine, G& graphic, float time, float fade) {
  return engine::Fade(
      engine, [g = &graphic] { return g->color().a; },
      [g = &graphic](float a) {
        // A fresh read at each step, not a colour captured at the start, lets a colour change made
        // during the fade survive in the RGB channels.
        engine::Color c = g->color();
        c.a = a;
        g->SetColor(c);
      },
      fade, time);
}

// Unlike FadeGraphic this drives all four channels, so the target's alpha is applied too and a
// fade running on the same component would compete with it for alpha.
template <class G>
engine::Tween ColorGraphic(engine::TweenEngine& engine, G& graphic, float time, const engine::Color& color) {
  return engine::ColorTo(
      engine, [g = &graphic] { return g->color(); }, [g = &graphic](const engine::Color& c) { g->SetColor(c); },
      color, time);
}

}  // namespace

// --- Movement -------------------------------------------------------------------------------

engine::Tween Tweener::Move(float time, const Vector3& position) {
  engine::TweenEngine& e = GetTweenEngine();
  // On a UI rectangle the target is an anchored position and its z is dropped; otherwise it is the
  // transform's position. The same numbers therefore mean different places depending on whether
  // the entity has a RectTransform.
  if (engine::RectTransform* rect = GetRectTransform()) {
    return Add(e.To<Vector2>(Getter<Vector2>::Member<&engine::RectTransform::anchoredPosition>(*rect),
                             Setter<Vector2>::Member<&engine::RectTransform::SetAnchoredPosition>(*rect),
                             Vector2(position.x, position.y), time));
  }
  return Add(engine::Move(e, transform(), position, time));
}
engine::Tween Tweener::Move(float time, float x, float y, float z) { return Move(time, Vector3(x, y, z)); }
// z is read when the builder is called, not when the tween plays. If an earlier step of the
// sequence changes z, this tween still heads for the old value.
engine::Tween Tweener::Move(float time, float x, float y) {
  return Move(time, Vector3(x, y, transform().position().z));
}

// For a RectTransform this does exactly what Move does, since both animate anchoredPosition. The
// two differ only for plain transforms, where this one uses the local position.
engine::Tween Tweener::MoveLocal(float time, const Vector3& position) {
  engine::TweenEngine& e = GetTweenEngine();
  if (engine::RectTransform* rect = GetRectTransform()) {
    return Add(e.To<Vector2>(Getter<Vector2>::Member<&engine::RectTransform::anchoredPosition>(*rect),
                             Setter<Vector2>::Member<&engine::RectTransform::SetAnchoredPosition>(*rect),
                             Vector2(position.x, position.y), time));
  }
  return Add(engine::MoveLocal(e, transform(), position, time));
}
engine::Tween Tweener::MoveLocal(float time, float x, float y, float z) { return MoveLocal(time, Vector3(x, y, z)); }
// Keeps the local z of the moment of the call, the counterpart of the world z that the
// two-coordinate Move keeps.
engine::Tween Tweener::MoveLocal(float time, float x, float y) {
  return MoveLocal(time, Vector3(x, y, transform().localPosition().z));
}

// Takes an offset, not a destination, and has no RectTransform branch: UI entities are moved
// through their transform as well.
engine::Tween Tweener::MoveBy(float time, const Vector3& amount) {
  return Add(engine::MoveBy(GetTweenEngine(), transform(), amount, time));
}
engine::Tween Tweener::MoveBy(float time, float x, float y, float z) { return MoveBy(time, Vector3(x, y, z)); }
// An offset needs no current value, so the missing z is simply 0, whereas the two-coordinate Move
// has to read the present z to leave it alone.
engine::Tween Tweener::MoveBy(float time, float x, float y) { return MoveBy(time, Vector3(x, y, 0.0f)); }

engine::Tween Tweener::MoveByLocal(float time, const Vector3& amount) {
  return Add(engine::MoveByLocal(GetTweenEngine(), transform(), amount, time));
}
engine::Tween Tweener::MoveByLocal(float time, float x, float y, float z) {
  return MoveByLocal(time, Vector3(x, y, z));
}
engine::Tween Tweener::MoveByLocal(float time, float x, float y) { return MoveByLocal(time, Vector3(x, y, 0.0f)); }

// --- Rotation -------------------------------------------------------------------------------

engine::Tween Tweener::Rotate(float time, const Vector3& degrees) {
  return Add(engine::Rotate(GetTweenEngine(), transform(), degrees, time));
}
engine::Tween Tweener::Rotate(float time, const engine::Quaternion& rotation) {
  return Add(engine::Rotate(GetTweenEngine(), transform(), rotation, time));
}
engine::Tween Tweener::Rotate(float time, float x, float y, float z) { return Rotate(time, Vector3(x, y, z)); }
// Turns to an absolute z angle while x and y stay at the Euler angles read at the call. From (10,
// 20, 30), a z of 90 gives the target (10, 20, 90).
engine::Tween Tweener::Rotate(float time, float z) {
  const Vector3 current = transform().eulerAngles();
  return Rotate(time, Vector3(current.x, current.y, z));
}

engine::Tween Tweener::RotateLocal(float time, const Vector3& degrees) {
  return Add(engine::RotateLocal(GetTweenEngine(), transform(), degrees, time));
}
engine::Tween Tweener::RotateLocal(float time, const engine::Quaternion& rotation) {
  return Add(engine::RotateLocal(GetTweenEngine(), transform(), rotation, time));
}
engine::Tween Tweener::RotateLocal(float time, float x, float y, float z) {
  return RotateLocal(time, Vector3(x, y, z));
}
// Must read localEulerAngles, because the target goes to RotateLocal. With world angles, an entity
// under a rotated parent would also turn about x and y.
engine::Tween Tweener::RotateLocal(float time, float z) {
  const Vector3 current = transform().localEulerAngles();
  return RotateLocal(time, Vector3(current.x, current.y, z));
}

engine::Tween Tweener::RotateBy(float time, const Vector3& degrees) {
  return Add(engine::RotateBy(GetTweenEngine(), transform(), degrees, time));
}
engine::Tween Tweener::RotateBy(float time, float x, float y, float z) { return RotateBy(time, Vector3(x, y, z)); }
engine::Tween Tweener::RotateByLocal(float time, const Vector3& degrees) {
  return Add(engine::RotateByLocal(GetTweenEngine(), transform(), degrees, time));
}
engine::Tween Tweener::RotateByLocal(float time, float x, float y, float z) {
  return RotateByLocal(time, Vector3(x, y, z));
}

// --- Scale ----------------------------------------------------------------------------------

engine::Tween Tweener::Scale(float time, const Vector3& scale) {
  return Add(engine::Scale(GetTweenEngine(), transform(), scale, time));
}
engine::Tween Tweener::Scale(float time, float x, float y, float z) { return Scale(time, Vector3(x, y, z)); }
// Only x and y are given, so the target takes over the z scale found at the call.
engine::Tween Tweener::Scale(float time, float x, float y) {
  return Scale(time, Vector3(x, y, transform().localScale().z));
}
// Uniform scale: the one factor becomes the target on all three axes, so an entity whose axes
// differ ends up with them equal.
engine::Tween Tweener::Scale(float time, float scale) { return Scale(time, Vector3(scale, scale, scale)); }

engine::Tween Tweener::ScaleBy(float time, const Vector3& amount) {
  return Add(engine::ScaleBy(GetTweenEngine(), transform(), amount, time));
}
engine::Tween Tweener::ScaleBy(float time, float x, float y, float z) { return ScaleBy(time, Vector3(x, y, z)); }
engine::Tween Tweener::ScaleBy(float time, float x, float y) { return ScaleBy(time, Vector3(x, y, 0.0f)); }
engine::Tween Tweener::ScaleBy(float time, float amount) { return ScaleBy(time, Vector3(amount, amount, amount)); }

// --- Rigid body -----------------------------------------------------------------------------

engine::Tween Tweener::RBMove(float time, const Vector3& position) {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  if (body == nullptr) return {};
  return Add(GetTweenEngine().To<Vector3>([body] { return body->transform().position(); },
                                          Setter<Vector3>::Member<&engine::Rigidbody::MovePosition>(*body),
                                          position, time));
}
engine::Tween Tweener::RBMove(float time, float x, float y, float z) { return RBMove(time, Vector3(x, y, z)); }

namespace {
// One axis of a body's position, the others as they are meanwhile.
template <int Axis>
engine::Tween BodyAxis(engine::TweenEngine& e, engine::Rigidbody& body, float endValue, float time) {
  // The lambdas capture this pointer by value. Capturing the reference itself by value would copy
  // the component, and the tween would then move the copy.
  engine::Rigidbody* b = &body;
  return e.To<float>(
      [b] {
        const Vector3 p = b->transform().position();
        return Axis == 0 ? p.x : (Axis == 1 ? p.y : p.z);
      },
      [b](float v) {
        // Position is read again at each step and only the chosen axis replaced, so the other two
        // follow whatever else moves the body. With Axis 1, a body at (2, 5, 3) and v = 6,
        // MovePosition receives (2, 6, 3).
        Vector3 p = b->transform().position();
        (Axis == 0 ? p.x : (Axis == 1 ? p.y : p.z)) = v;
        b->MovePosition(p);
      },
      endValue, time);
}
}  // namespace

// The axis is a template argument, so each of the three axis builders gets its own getter and
// setter. The null test comes first because BodyAxis takes a reference and cannot cope with a
// missing body.
engine::Tween Tweener::RBMoveX(float time, float endValue) {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body == nullptr ? engine::Tween{} : Add(BodyAxis<0>(GetTweenEngine(), *body, endValue, time));
}
engine::Tween Tweener::RBMoveY(float time, float endValue) {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body == nullptr ? engine::Tween{} : Add(BodyAxis<1>(GetTweenEngine(), *body, endValue, time));
}
engine::Tween Tweener::RBMoveZ(float time, float endValue) {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body == nullptr ? engine::Tween{} : Add(BodyAxis<2>(GetTweenEngine(), *body, endValue, time));
}

// The degrees become one quaternion at the call, so the tween runs between orientations and not
// between angles. A target of 360 degrees is the same orientation as 0, so it cannot be used to
// ask for a full turn.
engine::Tween Tweener::RBRotate(float time, const Vector3& degrees) {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  if (body == nullptr) return {};
  return Add(GetTweenEngine().To<engine::Quaternion>(
      [body] { return body->transform().rotation(); },
      Setter<engine::Quaternion>::Member<&engine::Rigidbody::MoveRotation>(*body), engine::Quaternion::Euler(degrees),
      time));
}
engine::Tween Tweener::RBRotate(float time, float x, float y, float z) { return RBRotate(time, Vector3(x, y, z)); }
// The x and y angles come from the entity's transform at the call. The Rigidbody is looked up only
// in the overload this forwards to, which returns an empty tween if there is none.
engine::Tween Tweener::RBRotate(float time, float z) {
  const Vector3 current = transform().eulerAngles();
  return RBRotate(time, Vector3(current.x, current.y, z));
}

// --- Camera, fade, colour -------------------------------------------------------------------

engine::Tween Tweener::Field(float time, float value) {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (camera == nullptr) return {};
  return Add(GetTweenEngine().To<float>(Getter<float>::Member<&engine::Camera::fieldOfView>(*camera),
                                        Setter<float>::Member<&engine::Camera::SetFieldOfView>(*camera), value, time));
}

// The first component found wins and the rest are left alone: an object with both a CanvasGroup
// and an Image fades through the group only. The general Renderer is tried after the sprite and
// line renderers, which have their own way of fading, so moving it up could send them to the
// material path. Each overload called here does its own Add, so the result is returned as it is.
engine::Tween Tweener::Fade(float time, float fade) {
  const engine::GameObject& o = gameObject();
  if (auto* group = o.GetComponent<engine::CanvasGroup>()) return Fade(*group, time, fade);
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return Fade(*sprite, time, fade);
  if (auto* image = o.GetComponent<engine::Image>()) return Fade(*image, time, fade);
  if (auto* text = o.GetComponent<engine::Text>()) return Fade(*text, time, fade);
  if (auto* line = o.GetComponent<engine::LineRenderer>()) return Fade(*line, time, fade);
  if (auto* renderer = o.GetComponent<engine::Renderer>()) return Fade(*renderer, time, fade);
  if (auto* raw = o.GetComponent<engine::RawImage>()) return Fade(*raw, time, fade);
  return {};
}

// Runs between two given alphas without reading the line's current one, and works on a
// LineRenderer only. Both ends are written as white with the animated alpha, so the line's own RGB
// values are replaced; the single-target Fade keeps them.
engine::Tween Tweener::Fade(float time, float start, float finish) {
  auto* line = gameObject().GetComponent<engine::LineRenderer>();
  if (line == nullptr) return {};
  return Add(GetTweenEngine().To<float>(
      [line](float a) {
        line->SetStartColor(engine::Color(1.0f, 1.0f, 1.0f, a));
        line->SetEndColor(engine::Color(1.0f, 1.0f, 1.0f, a));
      },
      start, finish, time));
}

// The component may belong to another object; the tween still joins this entity's sequence. This
// holds for the other overloads that take a component or material.
engine::Tween Tweener::Fade(engine::SpriteRenderer& renderer, float time, float fade) {
  return Add(FadeGraphic(GetTweenEngine(), renderer, time, fade));
}
engine::Tween Tweener::Fade(engine::Image& image, float time, float fade) {
  return Add(FadeGraphic(GetTweenEngine(), image, time, fade));
}
engine::Tween Tweener::Fade(engine::Text& text, float time, float fade) {
  return Add(FadeGraphic(GetTweenEngine(), text, time, fade));
}
engine::Tween Tweener::Fade(engine::CanvasGroup& group, float time, float fade) {
  return Add(engine::Fade(GetTweenEngine(), Getter<float>::Member<&engine::CanvasGroup::alpha>(group),
                          Setter<float>::Member<&engine::CanvasGroup::SetAlpha>(group), fade, time));
}
// The start colour's alpha stands for the whole line. If the start has alpha 1 and the end 0.2, a
// fade to 0 runs from 1, and the end takes the start's alpha at the first write. The RGB values of
// both ends are kept.
engine::Tween Tweener::Fade(engine::LineRenderer& line, float time, float fade) {
  engine::LineRenderer* l = &line;
  return Add(engine::Fade(
      GetTweenEngine(), [l] { return l->startColor().a; },
      [l](float a) {
        engine::Color start = l->startColor();
        engine::Color end = l->endColor();
        start.a = a;
        end.a = a;
        l->SetStartColor(start);
        l->SetEndColor(end);
      },
      fade, time));
}
// Fades the one material that material() returns, through its base colour property. FadeMaterials
// is the variant that goes through all the materials of a renderer.
engine::Tween Tweener::Fade(engine::Renderer& renderer, float time, float fade) {
  engine::Material* material = renderer.material();
  if (material == nullptr) return {};
  return Add(engine::Fade(GetTweenEngine(), MaterialAlpha(material), SetMaterialAlpha(material), fade, time));
}
engine::Tween Tweener::Fade(engine::RawImage& image, float time, float fade) {
  return Add(FadeGraphic(GetTweenEngine(), image, time, fade));
}

engine::Tween Tweener::FadeMaterials(float time, float fade, bool update) {
  auto* renderer = gameObject().GetComponent<engine::Renderer>();
  if (renderer == nullptr) return {};
  return FadeMaterials(*renderer, time, fade, update);
}

// The fades are not part of the sequence: a callback starts them when the sequence reaches it, and
// an interval of the same length holds back the next step meanwhile. The material list and the
// starting alphas are therefore those of that moment, not of this call. The renderer must still
// exist when the callback runs.
engine::Tween Tweener::FadeMaterials(engine::Renderer& renderer, float time, float fade, bool update) {
  engine::Renderer* r = &renderer;
  // The callback has to come before the interval. The other way round, the sequence would wait
  // first and the fades would overlap the step that follows.
  GetSequence()
      .AppendCallback([this, r, time, fade, update] {
        engine::TweenEngine& e = GetTweenEngine();
        for (engine::Material* material : r->materials()) {
          // An empty material slot is passed over so that the remaining materials still fade.
          if (material == nullptr) continue;
          engine::Tween t = engine::Fade(e, MaterialAlpha(material), SetMaterialAlpha(material), fade, time);
          // Killed with the entity (OnDestroy), as its sequences are.
          t.SetUnscaled(update).SetTarget(this);
        }
      })
      .AppendInterval(time);
  // The result is empty even though the sequence has grown by a callback and an interval, since
  // there is no single tween that stands for all the fades. Callers cannot tell from it whether a
  // renderer was found.
  return {};
}

engine::Tween Tweener::Color(float time, float r, float g, float b, float a) {
  return Color(time, engine::Color(r, g, b, a));
}

// Picks the first match, as Fade does, but from a different list: a Camera comes first, there is
// no CanvasGroup, and only a MeshRenderer is accepted where Fade takes any Renderer. An object
// that can be faded may therefore give an empty tween here.
engine::Tween Tweener::Color(float time, const engine::Color& color) {
  const engine::GameObject& o = gameObject();
  if (auto* camera = o.GetComponent<engine::Camera>()) return Color(*camera, time, color);
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return Color(*sprite, time, color);
  if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) return Color(*mesh, time, color);
  if (auto* image = o.GetComponent<engine::Image>()) return Color(*image, time, color);
  if (auto* text = o.GetComponent<engine::Text>()) return Color(*text, time, color);
  if (auto* line = o.GetComponent<engine::LineRenderer>()) return Color(*line, time, color);
  if (auto* raw = o.GetComponent<engine::RawImage>()) return Color(*raw, time, color);
  return {};
}

engine::Tween Tweener::Color(engine::Camera& camera, float time, const engine::Color& color) {
  return Add(engine::ColorTo(GetTweenEngine(), Getter<engine::Color>::Member<&engine::Camera::backgroundColor>(camera),
                             Setter<engine::Color>::Member<&engine::Camera::SetBackgroundColor>(camera), color, time));
}
engine::Tween Tweener::Color(engine::SpriteRenderer& renderer, float time, const engine::Color& color) {
  return Add(ColorGraphic(GetTweenEngine(), renderer, time, color));
}
// Replaces the whole base colour, alpha included. The MeshRenderer overload and SharedColor both
// end here, so this is where their tween is added to the sequence.
engine::Tween Tweener::Color(engine::Material& material, float time, const engine::Color& color) {
  engine::Material* m = &material;
  return Add(engine::ColorTo(
      GetTweenEngine(), [m] { return m->GetColor(BaseColorId()); },
      [m](const engine::Color& c) { m->SetColor(BaseColorId(), c); }, color, time));
}
engine::Tween Tweener::Color(engine::Image& image, float time, const engine::Color& color) {
  return Add(ColorGraphic(GetTweenEngine(), image, time, color));
}
engine::Tween Tweener::Color(engine::Text& text, float time, const engine::Color& color) {
  return Add(ColorGraphic(GetTweenEngine(), text, time, color));
}
engine::Tween Tweener::Color(engine::MeshRenderer& renderer, float time, const engine::Color& color) {
  engine::Material* material = renderer.material();
  if (material == nullptr) return {};
  // Returned without Add, because the Material overload has already appended the tween; adding it
  // here would put it in twice.
  return Color(*material, time, color);
}
// The tween starts from the start colour and writes one colour to both ends, so a line with a
// gradient becomes uniform at the first step.
engine::Tween Tweener::Color(engine::LineRenderer& line, float time, const engine::Color& color) {
  engine::LineRenderer* l = &line;
  return Add(engine::ColorTo(
      GetTweenEngine(), [l] { return l->startColor(); },
      [l](const engine::Color& c) {
        l->SetStartColor(c);
        l->SetEndColor(c);
      },
      color, time));
}
engine::Tween Tweener::Color(engine::RawImage& image, float time, const engine::Color& color) {
  return Add(ColorGraphic(GetTweenEngine(), image, time, color));
}

// Animates the object that sharedMaterial() returns, where Color on a MeshRenderer uses
// material(). Both the renderer and its shared material are checked, as the Material overload
// takes a reference.
engine::Tween Tweener::SharedColor(float time, const engine::Color& color) {
  auto* mesh = gameObject().GetComponent<engine::MeshRenderer>();
  if (mesh == nullptr || mesh->sharedMaterial() == nullptr) return {};
  return Color(*mesh->sharedMaterial(), time, color);
}

// --- UI rectangle, progress, shake, value ---------------------------------------------------

namespace {
// Which offset component an OffsetMin/Max builder moves.
enum class OffsetPart { MaxX, MaxY, MinX, MinY };

// Gives the offset builders their starting value. The fields are reached through the enum so that
// reading and writing name the same component.
float ReadOffset(const engine::RectTransform& rect, OffsetPart part) {
  switch (part) {
    case OffsetPart::MaxX: return rect.offsetMax().x;
    case OffsetPart::MaxY: return rect.offsetMax().y;
    case OffsetPart::MinX: return rect.offsetMin().x;
    case OffsetPart::MinY: return rect.offsetMin().y;
  }
  // Reached only if part holds a value outside the four enumerators; it gives the function a
  // result on every path.
  return 0.0f;
}

// Part is a compile-time argument, so each setter contains only the branch for its own corner. The
// vector is read again at each step to preserve its other component: for MaxX with offsetMax (-10,
// -20) and v = 0, the result is (0, -20).
template <OffsetPart Part>
Setter<float> OffsetSetter(engine::RectTransform* rect) {
  return [rect](float v) {
    if constexpr (Part == OffsetPart::MaxX || Part == OffsetPart::MaxY) {
      Vector2 o = rect->offsetMax();
      (Part == OffsetPart::MaxX ? o.x : o.y) = v;
      rect->SetOffsetMax(o);
    } else {
      Vector2 o = rect->offsetMin();
      (Part == OffsetPart::MinX ? o.x : o.y) = v;
      rect->SetOffsetMin(o);
    }
  };
}
}  // namespace

// The starting offset is read when the builder is called and passed to Value as a fixed number. An
// earlier step of the same sequence that changes this offset does not alter where the tween
// begins. The other three offset builders work the same way.
engine::Tween Tweener::OffsetMaxX(float time, float value) {
  engine::RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  return Value(time, ReadOffset(*rect, OffsetPart::MaxX), value, OffsetSetter<OffsetPart::MaxX>(rect));
}
engine::Tween Tweener::OffsetMaxY(float time, float value) {
  engine::RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  return Value(time, ReadOffset(*rect, OffsetPart::MaxY), value, OffsetSetter<OffsetPart::MaxY>(rect));
}
engine::Tween Tweener::OffsetMinX(float time, float value) {
  engine::RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  return Value(time, ReadOffset(*rect, OffsetPart::MinX), value, OffsetSetter<OffsetPart::MinX>(rect));
}
engine::Tween Tweener::OffsetMinY(float time, float value) {
  engine::RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  return Value(time, ReadOffset(*rect, OffsetPart::MinY), value, OffsetSetter<OffsetPart::MinY>(rect));
}

// Animates the image's fillAmount from its present value to the given one. The value is passed on
// as it is, with no range check here.
engine::Tween Tweener::Progress(float time, float value) {
  auto* image = gameObject().GetComponent<engine::Image>();
  if (image == nullptr) return {};
  return Add(GetTweenEngine().To<float>(Getter<float>::Member<&engine::Image::fillAmount>(*image),
                                        Setter<float>::Member<&engine::Image::SetFillAmount>(*image), value, time));
}

engine::Tween Tweener::Shake(float time, float strength, float vibrate, float randomness, bool fade) {
  return Shake(time, Vector3(strength, strength, strength), vibrate, randomness, fade);
}

// Shakes the transform's position, with a separate strength for each axis; a 0 in one component
// asks for no shake along it. The cast of vibrate drops the fraction, so 10.9 counts as 10 and
// anything between 0 and 1 as 0.
engine::Tween Tweener::Shake(float time, const Vector3& strength, float vibrate, float randomness, bool fade) {
  engine::ShakeOptions options;
  options.strength = strength;
  options.vibrato = static_cast<int>(vibrate);  // truncated, as the shake count is whole
  options.randomness = randomness;
  options.fade = fade;
  return Add(engine::ShakePosition(GetTweenEngine(), transform(), time, options));
}

// Both components of sizeDelta run in a single tween, so width and height cannot be animated apart
// with this call. The target is a sizeDelta value, not an amount to add.
engine::Tween Tweener::Size(float time, float x, float y) {
  engine::RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  return Add(GetTweenEngine().To<Vector2>(Getter<Vector2>::Member<&engine::RectTransform::sizeDelta>(*rect),
                                          Setter<Vector2>::Member<&engine::RectTransform::SetSizeDelta>(*rect),
                                          Vector2(x, y), time));
}

// The general builder for a float that no component getter supplies: the caller gives both ends
// and the setter receives the values between. It does the Add itself, so the offset builders
// return its result directly. Whatever the setter captures has to live as long as the tween.
engine::Tween Tweener::Value(float time, float start, float finish, const Setter<float>& setter) {
  return Add(engine::Value<float>(GetTweenEngine(), start, finish, time, setter));
}

// --- Audio ----------------------------------------------------------------------------------

engine::Tween Tweener::Pitch(float time, float pitch) {
  auto* source = gameObject().GetComponent<engine::AudioSource>();
  return source == nullptr ? engine::Tween{} : Pitch(*source, time, pitch);
}

engine::Tween Tweener::Pitch(engine::AudioSource& source, float time, float pitch) {
  return Add(GetTweenEngine().To<float>(Getter<float>::Member<&engine::AudioSource::pitch>(source),
                                        Setter<float>::Member<&engine::AudioSource::SetPitch>(source), pitch, time));
}

// Follows the same path as Pitch: the overload that takes the source makes the tween and adds it,
// so this one only finds the source and returns the result.
engine::Tween Tweener::Volume(float time, float volume) {
  auto* source = gameObject().GetComponent<engine::AudioSource>();
  return source == nullptr ? engine::Tween{} : Volume(*source, time, volume);
}

engine::Tween Tweener::Volume(engine::AudioSource& source, float time, float volume) {
  return Add(GetTweenEngine().To<float>(Getter<float>::Member<&engine::AudioSource::volume>(source),
                                        Setter<float>::Member<&engine::AudioSource::SetVolume>(source), volume, time));
}

}  // namespace Orvane::Entities
