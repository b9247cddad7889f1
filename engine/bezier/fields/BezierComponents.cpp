/*
 * Binds the path component's field names to its members and registers the type for lookup by name.
 */
#include "engine/bezier/fields/BezierComponents.h"

#include "engine/bezier/PathComponent.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace engine {

void PathComponent::VisitFields(FieldVisitor& v, PathComponent& c) {
  // These three bind straight to the path's stored members, with no check here that they agree.
  v.Field("points", c.path_.points_);
  v.Field("isClosed", c.path_.closed_);
  v.Field("normalAngles", c.path_.angles_);
  v.Field("maxAngleError", c.maxAngleError_);
  v.Field("minVertexSpacing", c.minVertexSpacing_);
}

void RegisterBezierComponents(ComponentRegistry& registry) { registry.Add<PathComponent>("PathComponent"); }

}  // namespace engine
