/*
 * Writes colours and textures into one shared property block and applies that block to renderers.
 * The list versions of SetColor and SetTexture pass each set reference to the single-renderer
 * versions, which do the writing. Because the block is shared, a value written for one renderer
 * also reaches the next renderer it is applied to, whatever its slot.
 */
#include "game/character/MaterialPropertyBlockHelper.h"

#include "engine/render/Renderer.h"
#include "engine/resources/Fields.h"

namespace Orvane::Application::Entities {

void MaterialPropertyBlockHelper::VisitFields(engine::FieldVisitor& v, MaterialPropertyBlockHelper& h) {
  v.Field("renderers", h.renderers);
}

engine::MaterialPropertyBlock& MaterialPropertyBlockHelper::GetBlock() {
  if (mpBlock == nullptr) mpBlock = std::make_unique<engine::MaterialPropertyBlock>();
  return *mpBlock;
}

std::string_view MaterialPropertyBlockHelper::GetColorPropertyName(ColorTypes colorType) {
  switch (colorType) {
    case ColorTypes::Base:
      return materialBaseColorName;
    case ColorTypes::Final:
      return materialFinalColorName;
  }
  // Reached only by a value outside the enum, such as one cast from another integer.
  return {};
}

void MaterialPropertyBlockHelper::SetColor(const engine::Color32& color, ColorTypes colorType, int materialIndex) {
  for (const engine::ComponentRef<engine::Renderer>& renderer : renderers) {
    // Unset references in the list are skipped.
    if (renderer) SetColor(*renderer, color, colorType, materialIndex);
  }
}

void MaterialPropertyBlockHelper::SetColor(engine::Renderer& renderer, const engine::Color32& color,
                                           ColorTypes colorType, int materialIndex) {
  const std::string_view name = GetColorPropertyName(colorType);
  engine::MaterialPropertyBlock& block = GetBlock();
  // An unknown colour type writes no colour, but the block is still applied below, so properties
  // set earlier through GetBlock reach the renderer anyway.
  if (!name.empty()) block.SetColor(name, color.ToColor());
  renderer.SetPropertyBlock(block, materialIndex);
}

void MaterialPropertyBlockHelper::SetTexture(const engine::Texture* texture, int materialIndex) {
  for (const engine::ComponentRef<engine::Renderer>& renderer : renderers) {
    if (renderer) SetTexture(*renderer, texture, materialIndex);
  }
}

void MaterialPropertyBlockHelper::SetTexture(engine::Renderer& renderer, const engine::Texture* texture,
                                             int materialIndex) {
  engine::MaterialPropertyBlock& block = GetBlock();
  block.SetTexture(materialBaseMapName, texture);
  renderer.SetPropertyBlock(block, materialIndex);
}

}  // namespace Orvane::Application::Entities
