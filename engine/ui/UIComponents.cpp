/*
 * Binds the UI classes to templates: they hand their members to a visitor under the names that
 * templates use, and one function at the end registers the types. The visitor is given the members
 * themselves, so a load bypasses the setters; the AfterLoad functions then send the values that
 * need it through a setter or a clamp. RectTransform exchanges a separate value struct instead,
 * because its anchored position depends on its other fields and on the parent's rectangle.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFields.h"

namespace engine {

// RectTransform -------------------------------------------------------------------------------

void RectTransform::Fields::VisitFields(FieldVisitor& v, Fields& f) {
  v.Field("anchorMin", f.anchorMin);
  v.Field("anchorMax", f.anchorMax);
  v.Field("anchoredPosition", f.anchoredPosition);
  v.Field("sizeDelta", f.sizeDelta);
  v.Field("pivot", f.pivot);
}

// The initializers are matched to Fields by position, so their order must follow the struct; two
// swapped values of the same type would still compile. The anchored position comes through its
// accessor, the other four straight from the members.
RectTransform::Fields RectTransform::ReadFields(const RectTransform& r) {
  return {r.anchorMin_, r.anchorMax_, r.anchoredPosition(), r.sizeDelta_, r.pivot_};
}

// Assigns the members directly, so that nothing is laid out while only some of the new values are
// in place. The single Relayout comes last, when all five are set.
void RectTransform::ApplyFields(RectTransform& r, const Fields& f) {
  r.anchorMin_ = f.anchorMin;
  r.anchorMax_ = f.anchorMax;
  r.sizeDelta_ = f.sizeDelta;
  r.pivot_ = f.pivot;
  // Against the parent's current rectangle (the object may have been made under its parent
  // without a layout), then the anchored position on the settled reference point.
  r.anchorReference_ = r.AnchorReference(r.ParentRectOrZero());
  r.SetAnchoredPosition(f.anchoredPosition);
  r.Relayout();
}

// Graphics ------------------------------------------------------------------------------------

void UIEventSystem::VisitFields(FieldVisitor& v, UIEventSystem& s) {
  // These refer into options_, which routing reads afresh at each use, so no AfterLoad step is
  // needed to pass them on.
  v.Field("dragThreshold", s.options_.dragThreshold);
  v.Field("hoverOnlyWhilePressed", s.options_.hoverOnlyWhilePressed);
  v.Field("multiClickSeconds", s.options_.multiClickSeconds);
}

void Graphic::VisitFields(FieldVisitor& v, Graphic& g) {
  v.Field("color", g.color_);
  v.Field("raycastTarget", g.raycastTarget_);
  v.Field("material", g.material_);
}

void Image::VisitFields(FieldVisitor& v, Image& i) {
  // Without this call the color, raycastTarget and material of an image would be missing from its
  // fields.
  Graphic::VisitFields(v, i);
  v.Field("sprite", i.sprite_);
  v.Field("type", i.type_);
  v.Field("fillMethod", i.fillMethod_);
  v.Field("fillOrigin", i.fillOrigin_);
  v.Field("fillAmount", i.fillAmount_);
  v.Field("fillClockwise", i.fillClockwise_);
  v.Field("fillCenter", i.fillCenter_);
  v.Field("preserveAspect", i.preserveAspect_);
}

void Image::AfterLoad(Image& i) {
  i.SetFillOrigin(i.fillOrigin_);
  // Brings a loaded amount into the range 0 to 1: 1.4 becomes 1 and -0.2 becomes 0.
  i.fillAmount_ = Mathf::Clamp01(i.fillAmount_);
}

void RawImage::VisitFields(FieldVisitor& v, RawImage& i) {
  Graphic::VisitFields(v, i);
  v.Field("texture", i.texture_);
  v.Field("uvRect", i.uvRect_);
}

void Text::VisitFields(FieldVisitor& v, Text& t) {
  Graphic::VisitFields(v, t);
  v.Field("text", t.text_);
  v.Field("font", t.font_);
  v.Field("fontSize", t.fontSize_);
  v.Field("fontStyle", t.fontStyle_);
  v.Field("alignment", t.alignment_);
  v.Field("lineSpacing", t.lineSpacing_);
  v.Field("richText", t.richText_);
  v.Field("horizontalOverflow", t.horizontalOverflow_);
  v.Field("verticalOverflow", t.verticalOverflow_);
}

// The size is already in the member; sending it through the setter holds it to the same rules as a
// size set from code.
void Text::AfterLoad(Text& t) { t.SetFontSize(t.fontSize_); }

// Does not build on Graphic::VisitFields, so color and material are listed here separately. A
// field added to Graphic does not appear on sprites by itself.
void SpriteRenderer::VisitFields(FieldVisitor& v, SpriteRenderer& r) {
  v.Field("sprite", r.sprite_);
  v.Field("color", r.color_);
  v.Field("flipX", r.flipX_);
  v.Field("flipY", r.flipY_);
  v.Field("drawMode", r.drawMode_);
  v.Field("size", r.size_);
  v.Field("sortingOrder", r.sortingOrder_);
  v.Field("material", r.material_);
}

// Canvases ------------------------------------------------------------------------------------

void Canvas::VisitFields(FieldVisitor& v, Canvas& c) {
  v.Field("renderMode", c.renderMode_);
  v.Field("planeDistance", c.planeDistance_);
  v.Field("sortingOrder", c.sortingOrder_);
  v.Field("overrideSorting", c.overrideSorting_);
  v.Field("scaleMode", c.scaleMode_);
  v.Field("referenceResolution", c.referenceResolution_);
  v.Field("matchWidthOrHeight", c.matchWidthOrHeight_);
  v.Field("constantScaleFactor", c.constantScaleFactor_);
  v.Field("referencePixelsPerUnit", c.referencePixelsPerUnit_);
}

void Canvas::AfterLoad(Canvas& c) {
  // Only these four numbers pass through setters; the modes, sorting fields and plane distance
  // stay as loaded. A new field whose setter limits its value needs a line here too.
  c.SetReferenceResolution(c.referenceResolution_);
  c.SetMatchWidthOrHeight(c.matchWidthOrHeight_);
  c.SetConstantScaleFactor(c.constantScaleFactor_);
  c.SetReferencePixelsPerUnit(c.referencePixelsPerUnit_);
}

void CanvasGroup::VisitFields(FieldVisitor& v, CanvasGroup& g) {
  v.Field("alpha", g.alpha_);
  v.Field("interactable", g.interactable_);
  v.Field("blocksRaycasts", g.blocksRaycasts_);
  v.Field("ignoreParentGroups", g.ignoreParentGroups_);
}

void CanvasGroup::AfterLoad(CanvasGroup& g) { g.SetAlpha(g.alpha_); }

// Registration --------------------------------------------------------------------------------

void RegisterUIComponents(ComponentRegistry& registry) {
  // Registered as a transform, not as a component, because it takes the place of the object's
  // transform. The strings here are what templates refer to, so changing one breaks the templates
  // that use it.
  registry.AddTransform<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<UIEventSystem>("UIEventSystem");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Image>("Image");
  registry.Add<RawImage>("RawImage");
  registry.Add<Text>("Text");
  registry.Add<SpriteRenderer>("SpriteRenderer");
  registry.Add<SafeArea>("SafeArea");
}

}  // namespace engine
