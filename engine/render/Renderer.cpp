/*
 * Holds a renderer's material slots and property overrides, and keeps its registry entry in step
 * with its enabled state. A slot is a plain pointer, either to a shared material or to a copy
 * owned by instances_, and materials() swaps the first kind for the second.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Renderer::Renderer() = default;
// Covers a renderer destroyed while still listed; after OnDisable the removal finds nothing.
Renderer::~Renderer() { RenderRegistry::Remove(this); }

void Renderer::OnEnable() { RenderRegistry::Add(this); }
void Renderer::OnDisable() { RenderRegistry::Remove(this); }

void Renderer::SetSharedMaterial(Material* material) {
  if (shared_.empty()) {
    shared_.push_back(material);
  } else {
    shared_[0] = material;
  }
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) { shared_ = std::move(materials); }

Material* Renderer::material() {
  if (shared_.empty() || shared_[0] == nullptr) return nullptr;
  // Goes through materials(), so the other non-null slots get their own copies too.
  return materials()[0];
}

const std::vector<Material*>& Renderer::materials() {
  for (Material*& m : shared_) {
    if (m == nullptr) continue;
    bool own = false;
    // A slot that already points into instances_ is kept, so repeated calls return the same
    // copies. A material shared by two slots is copied once per slot.
    for (const auto& i : instances_) own = own || i.get() == m;
    if (own) continue;
    instances_.push_back(std::make_unique<Material>(*m));
    m = instances_.back().get();
  }
  return shared_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block.sheet(); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  if (materialIndex < 0) {
    throw std::out_of_range("Material index " + std::to_string(materialIndex) + " on " + gameObject().name());
  }
  const auto index = static_cast<std::size_t>(materialIndex);
  // Setting index 2 first makes three sheets; 0 and 1 stay empty and still fall back to block_.
  if (slotBlocks_.size() <= index) slotBlocks_.resize(index + 1);
  slotBlocks_[index] = block.sheet();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block.Assign(block_); }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
  if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < slotBlocks_.size()) {
    block.Assign(slotBlocks_[static_cast<std::size_t>(materialIndex)]);
  } else {
    block.Clear();
  }
}

bool Renderer::HasPropertyBlock() const {
  if (!block_.empty()) return true;
  for (const PropertySheet& s : slotBlocks_)
    if (!s.empty()) return true;
  return false;
}

// A non-empty slot sheet wins outright and is not merged with block_. The pointer is into this
// renderer's members, so a later SetPropertyBlock can change or invalidate what it refers to.
const PropertySheet* Renderer::Overrides(int materialIndex) const {
  if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < slotBlocks_.size() &&
      !slotBlocks_[static_cast<std::size_t>(materialIndex)].empty()) {
    return &slotBlocks_[static_cast<std::size_t>(materialIndex)];
  }
  return block_.empty() ? nullptr : &block_;
}

const Material* Renderer::MaterialAt(int index) const {
  if (shared_.empty()) return nullptr;
  // With two materials, index 5 becomes min(5, 1) = 1; a negative index reads slot 0.
  const auto i = std::min(static_cast<std::size_t>(index < 0 ? 0 : index), shared_.size() - 1);
  return shared_[i];
}

}  // namespace engine
