#pragma once
// Registers the path component for templates: "PathComponent" (fields in PathComponent.h).
// It lives above the template loader so that engine/bezier itself stays plain path maths.

namespace engine {

class ComponentRegistry;

/// Adds the path component to `registry`.
void RegisterBezierComponents(ComponentRegistry& registry);

}  // namespace engine
