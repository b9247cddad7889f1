#pragma once
// Field kinds for the UI components in templates: sprites held as plain pointers (named in YAML,
// resolved through the "sprite" asset resolver; none without one), and the names of the UI enums
// that components expose as fields. Render assets (materials, textures) come from
// engine/render/RenderFields.h.

#include <string>

#include "engine/render/RenderFields.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

namespace ui_fields {
inline const std::string& SpriteName(const Sprite& s) { return s.name; }
}  // namespace ui_fields

template <>
struct FieldTraits<const Sprite*> : AssetPointerTraits<const Sprite, &ui_fields::SpriteName> {};

ORVANE_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
                  {ImageType::Filled, "Filled"})
ORVANE_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
                  {FillMethod::Radial360, "Radial360"})
ORVANE_ENUM_NAMES(CanvasRenderMode, {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"})
ORVANE_ENUM_NAMES(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
ORVANE_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                  {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                  {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                  {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                  {TextAnchor::LowerRight, "LowerRight"})
ORVANE_ENUM_NAMES(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"}, {FontStyle::Italic, "Italic"},
                  {FontStyle::BoldAndItalic, "BoldAndItalic"})
ORVANE_ENUM_NAMES(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"})
ORVANE_ENUM_NAMES(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"})
ORVANE_ENUM_NAMES(SpriteDrawMode, {SpriteDrawMode::Simple, "Simple"}, {SpriteDrawMode::Sliced, "Sliced"})

}  // namespace engine
