/*
 * Lists the light in RenderRegistry from enable to disable; the destructor removes it too, whether
 * or not OnDisable ran.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() { RenderRegistry::Remove(this); }
Vector3 Light::direction() const { return transform().forward(); }
void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }

}  // namespace engine
