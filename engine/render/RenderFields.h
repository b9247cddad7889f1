#pragma once
// Field kinds for render assets in templates: materials, meshes and textures held as plain
// pointers, named in YAML and resolved through the asset resolvers of the load ("material",
// "mesh", "texture"). The field is the pointer itself, so setting it from code copies no name;
// with no resolver installed for the type the field loads as none. Also MinMax (a number for a
// constant, or [min, max]) and the names of the render enums that components expose as fields.

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/Fields.h"

namespace engine {

namespace render_fields {
inline const std::string& MaterialName(const Material& m) { return m.name(); }
inline const std::string& MeshName(const Mesh& m) { return m.name(); }
inline const std::string& TextureName(const Texture& t) { return t.name(); }
}  // namespace render_fields

template <>
struct FieldTraits<Material*> : AssetPointerTraits<Material, &render_fields::MaterialName> {};
template <>
struct FieldTraits<const Material*> : AssetPointerTraits<const Material, &render_fields::MaterialName> {};
template <>
struct FieldTraits<Mesh*> : AssetPointerTraits<Mesh, &render_fields::MeshName> {};
template <>
struct FieldTraits<const Mesh*> : AssetPointerTraits<const Mesh, &render_fields::MeshName> {};
template <>
struct FieldTraits<const Texture*> : AssetPointerTraits<const Texture, &render_fields::TextureName> {};

template <>
struct FieldTraits<MinMax> {
  static void Load(MinMax& v, const YamlNode& node, LoadContext& context) {
    if (node.IsScalar()) {
      float constant = 0.0f;
      FieldTraits<float>::Load(constant, node, context);
      v = MinMax(constant);
      return;
    }
    float f[2];
    field_detail::LoadFloats(node, context, f, 2, "a number or a list of 2 numbers (min, max)");
    v = MinMax(f[0], f[1]);
  }
  static void Copy(MinMax& destination, const MinMax& source, CloneContext&) { destination = source; }
  static void Dump(const MinMax& v, DumpContext& context) {
    if (v.min == v.max) {
      context.Number(v.min);
    } else {
      const float f[2] = {v.min, v.max};
      field_detail::DumpFloats(f, 2, context);
    }
  }
};

ORVANE_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
                  {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"})
ORVANE_ENUM_NAMES(CameraRenderType, {CameraRenderType::Base, "Base"}, {CameraRenderType::Overlay, "Overlay"})
ORVANE_ENUM_NAMES(ParticleShapeType, {ParticleShapeType::Sphere, "Sphere"}, {ParticleShapeType::Cone, "Cone"},
                  {ParticleShapeType::Box, "Box"}, {ParticleShapeType::Mesh, "Mesh"})
ORVANE_ENUM_NAMES(ParticleSimulationSpace, {ParticleSimulationSpace::Local, "Local"},
                  {ParticleSimulationSpace::World, "World"})

}  // namespace engine
