#pragma once
// Instantiate — deep copies of a template or of a live object.
//
// The copy has the same names, layers, active flags, local transforms and components (copied
// field by field through the ComponentRegistry) as the original. References between objects
// and components inside the copied hierarchy are remapped to the copies; references to
// anything outside it are kept. The copy is built inactive and activated last, so Awake and
// OnEnable see every field already set (and only run when the copy ends up active in the
// hierarchy). Component types that are not registered cannot be copied: std::logic_error
// naming the type and the object, and nothing is left behind.

namespace engine {

class ComponentRegistry;
class GameObject;
class Template;
class Transform;
class World;

/// A new copy of the template in `world`, as the last child of `parent` (a root if nullptr).
GameObject& Instantiate(const Template& source, World& world, Transform* parent = nullptr);
/// A new copy of `original` and its children in `world` (the world of `parent` when given).
GameObject& Instantiate(const GameObject& original, const ComponentRegistry& registry, World& world,
                        Transform* parent = nullptr);
/// A new copy of `original` in its own world, under `parent` (a root if nullptr).
GameObject& Instantiate(const GameObject& original, const ComponentRegistry& registry, Transform* parent = nullptr);

}  // namespace engine
