#pragma once
// The animation components' template field lists and their registration.

namespace engine {

class ComponentRegistry;

/// Adds Animation (and the Animator) to `registry`.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
