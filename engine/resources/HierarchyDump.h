#pragma once
// DumpHierarchy — a hierarchy of live objects written in the template format, for debugging
// and tests. References inside the hierarchy are written as relative paths; references to
// objects outside it as "(outside) <path from the world's root>". Components whose type is not
// registered are written as comments.

#include <string>

namespace engine {

class ComponentRegistry;
class GameObject;

/// `root` and its descendants as template YAML.
std::string DumpHierarchy(const GameObject& root, const ComponentRegistry& registry);

}  // namespace engine
