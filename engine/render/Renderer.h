#pragma once
// engine::Renderer — the base of every component that draws: materials, property blocks,
// bounds. MeshRenderer, SkinnedMeshRenderer, ParticleSystem and TrailRenderer derive from it.
//
// An enabled renderer on an active object is drawn by every camera whose culling mask has the
// object's layer. Derived components that override OnEnable/OnDisable must call these.

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/PropertySheet.h"

namespace engine {

class DrawCollector;
class FieldVisitor;
class Material;

class Renderer : public Component {
 public:
  ~Renderer() override;

  /// The first shared material, nullptr when there is none. Shared materials are owned
  /// elsewhere and must outlive the renderer's use of them.
  Material* sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
  /// Sets the first material slot (making one when there is none).
  void SetSharedMaterial(Material* material);
  /// One per sub-mesh; extra sub-meshes draw with the last material.
  const std::vector<Material*>& sharedMaterials() const { return shared_; }
  void SetSharedMaterials(std::vector<Material*> materials);

  /// This renderer's own copy of its first material, made on first use; the shared one is
  /// left alone and the slot holds the copy from then on. nullptr when there is no material.
  Material* material();
  /// Own copies of every material slot, made on first use (the slots hold them from then on).
  const std::vector<Material*>& materials();

  /// Copies `block` as the overrides of every material slot.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  /// Copies `block` as the overrides of one slot; they replace the renderer-wide block there.
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  /// Copies the renderer-wide (or one slot's) overrides into `block`.
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
  bool HasPropertyBlock() const;
  /// The overrides that apply to `materialIndex`, nullptr when none.
  const PropertySheet* Overrides(int materialIndex) const;
  /// The material of slot `index`, repeating the last for extra sub-meshes; nullptr if none.
  const Material* MaterialAt(int index) const;

  bool shadowCasting() const { return shadowCasting_; }
  void SetShadowCasting(bool cast) { shadowCasting_ = cast; }
  /// Breaks ties between transparent objects at the same distance: higher draws later.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// World-space bounds of what this renderer draws.
  virtual Bounds bounds() const = 0;
  /// Adds this renderer's draws for the collector's camera (the scene renderer calls it).
  virtual void Collect(DrawCollector& collector) const = 0;

  /// The template fields (RenderComponents.cpp): materials (the shared slots), shadowCasting,
  /// sortingOrder. Derived renderers visit these first.
  static void VisitFields(FieldVisitor& visitor, Renderer& renderer);
  /// A copy's slots that hold the original's own material copies (material()) get copies of
  /// their own: the original's are freed with it.
  static void AfterCopy(Renderer& copy, const Renderer& original);

 protected:
  Renderer();
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  std::vector<Material*> shared_;
  std::vector<std::unique_ptr<Material>> instances_;
  PropertySheet block_;
  std::vector<PropertySheet> slotBlocks_;
  bool shadowCasting_ = true;
  int sortingOrder_ = 0;
};

}  // namespace engine
