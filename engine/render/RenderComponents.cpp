/*
 * Lists the fields of the render components by name and registers the components under their
 * template names. Each VisitFields hands a visitor the name and a reference to the member, so a
 * single list serves whatever the visitor does with the fields. Classes derived from Renderer
 * visit its list first and then add their own. RenderFields.h has to be included here, as it
 * defines how material, mesh, texture and enum members are treated as fields. Renderer::AfterCopy
 * handles what a field list cannot express, the ownership of material instances.
 */
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Camera::VisitFields(FieldVisitor& v, Camera& c) {
  // The string is the field's public name and need not match the member, as with near_ below.
  // Members can be renamed freely; changing a string breaks templates that use it.
  v.Field("orthographic", c.orthographic_);
  v.Field("fieldOfView", c.fieldOfView_);
  v.Field("orthographicSize", c.orthographicSize_);
  v.Field("nearClipPlane", c.near_);
  v.Field("farClipPlane", c.far_);
  v.Field("clearFlags", c.clearFlags_);
  v.Field("backgroundColor", c.background_);
  v.Field("cullingMask", c.cullingMask_);
  v.Field("depth", c.depth_);
  v.Field("rect", c.rect_);
  v.Field("renderType", c.renderType_);
}

void Light::VisitFields(FieldVisitor& v, Light& l) {
  v.Field("color", l.color_);
  v.Field("intensity", l.intensity_);
  v.Field("shadows", l.shadows_);
}

void MeshFilter::VisitFields(FieldVisitor& v, MeshFilter& f) { v.Field("mesh", f.shared_); }

// Renderers -----------------------------------------------------------------------------------

void Renderer::VisitFields(FieldVisitor& v, Renderer& r) {
  // These are plain pointers, some of which may point to materials in instances_. That owning list
  // is not a field, so AfterCopy has to sort out ownership for a copy.
  v.Field("materials", r.shared_);
  v.Field("shadowCasting", r.shadowCasting_);
  v.Field("sortingOrder", r.sortingOrder_);
}

// Gives the copy its own version of each material the original owns. Otherwise both renderers
// would share an instance that dies with the original, and a change to one would show on the
// other. If the original has slots {A, B} and owns only B, the copy keeps A and gets a clone of B.
void Renderer::AfterCopy(Renderer& copy, const Renderer& original) {
  for (Material*& slot : copy.shared_) {
    const bool owned = std::any_of(original.instances_.begin(), original.instances_.end(),
                                   [&](const std::unique_ptr<Material>& m) { return m.get() == slot; });
    // Materials the original does not own, and empty slots, stay as they are.
    if (!owned) continue;
    // Cloned per slot: an instance used in two slots of the original becomes two separate
    // materials in the copy.
    auto own = std::make_unique<Material>(*slot);
    // The source's name is read through slot, so this has to happen before slot is redirected to
    // the clone.
    own->SetName(slot->name());  // already an instance: no second " (Instance)"
    slot = own.get();
    // Moving the unique_ptr does not move the material, so the pointer just stored in slot stays
    // valid as long as the copy keeps its instance.
    copy.instances_.push_back(std::move(own));
  }
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v, SkinnedMeshRenderer& r) {
  // Without this call a skinned renderer would lose the materials, shadow and sorting fields,
  // since nothing else adds the base list to this one.
  Renderer::VisitFields(v, r);
  v.Field("mesh", r.mesh_);
  v.Field("bones", r.boneObjects_);
  v.Field("rootBone", r.rootBoneObject_);
}

void TrailRenderer::VisitFields(FieldVisitor& v, TrailRenderer& t) {
  Renderer::VisitFields(v, t);
  v.Field("time", t.time_);
  v.Field("minVertexDistance", t.minVertexDistance_);
  v.Field("startWidth", t.startWidth_);
  v.Field("endWidth", t.endWidth_);
  v.Field("startColor", t.startColor_);
  v.Field("endColor", t.endColor_);
  v.Field("emitting", t.emitting_);
}

// Particle systems ----------------------------------------------------------------------------

void ParticleBurst::VisitFields(FieldVisitor& v, ParticleBurst& b) {
  // A list of its own lets a burst be visited as a unit, apart from the emission module.
  v.Field("time", b.time);
  v.Field("count", b.count);
  v.Field("cycles", b.cycles);
  v.Field("interval", b.interval);
}

void ParticleSystem::MainModule::VisitFields(FieldVisitor& v, MainModule& m) {
  // The modules are plain groups of values with no Renderer part, so their lists stand alone and
  // are reached through ParticleSystem::VisitFields.
  v.Field("duration", m.duration);
  v.Field("loop", m.loop);
  v.Field("startLifetime", m.startLifetime);
  v.Field("startSpeed", m.startSpeed);
  v.Field("startSize", m.startSize);
  v.Field("startColorMin", m.startColorMin);
  v.Field("startColorMax", m.startColorMax);
  v.Field("gravityModifier", m.gravityModifier);
  v.Field("simulationSpace", m.simulationSpace);
  v.Field("maxParticles", m.maxParticles);
  v.Field("playOnAwake", m.playOnAwake);
}

void ParticleSystem::EmissionModule::VisitFields(FieldVisitor& v, EmissionModule& m) {
  v.Field("enabled", m.enabled);
  v.Field("rateOverTime", m.rateOverTime);
  v.Field("bursts", m.bursts);
}

void ParticleSystem::ShapeModule::VisitFields(FieldVisitor& v, ShapeModule& m) {
  v.Field("enabled", m.enabled);
  // The fields for every shape are visited whatever the type is, so values for a shape not in use
  // are kept too.
  v.Field("type", m.type);
  v.Field("radius", m.radius);
  v.Field("angle", m.angle);
  v.Field("boxSize", m.boxSize);
  v.Field("mesh", m.mesh);
}

void ParticleSystem::ColorOverLifetimeModule::VisitFields(FieldVisitor& v, ColorOverLifetimeModule& m) {
  v.Field("enabled", m.enabled);
  v.Field("start", m.start);
  v.Field("end", m.end);
}

void ParticleSystem::SizeOverLifetimeModule::VisitFields(FieldVisitor& v, SizeOverLifetimeModule& m) {
  v.Field("enabled", m.enabled);
  v.Field("start", m.start);
  v.Field("end", m.end);
}

void ParticleSystem::VisitFields(FieldVisitor& v, ParticleSystem& p) {
  Renderer::VisitFields(v, p);
  // Each module is one nested field, which puts its values under the module's name. That is why
  // "enabled", "start" and "end" can appear in several modules without clashing.
  v.Field("main", p.main);
  v.Field("emission", p.emission);
  v.Field("shape", p.shape);
  v.Field("colorOverLifetime", p.colorOverLifetime);
  v.Field("sizeOverLifetime", p.sizeOverLifetime);
}

// Registration --------------------------------------------------------------------------------

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The string is the name templates use for the component. A new component needs a line here
  // besides its VisitFields, or templates cannot name it.
  registry.Add<Camera>("Camera");
  registry.Add<Light>("Light");
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Add<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
