#pragma once
// Registers the UI types for templates: the transform type "RectTransform" and the components
// "Canvas", "CanvasGroup", "Image", "RawImage", "Text" and "SpriteRenderer". Their field lists
// are the classes' own VisitFields (UIComponents.cpp); enum and sprite field kinds are in
// UIFields.h.

namespace engine {

class ComponentRegistry;

/// Adds the UI transform type and components to `registry`.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
