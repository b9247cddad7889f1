#pragma once
// Orvane::Application::Entities::MaterialPropertyBlockHelper — per-object colours without new
// material instances: every write goes into one property block, made on first use and kept, and
// the whole block is applied to the listed renderers' material slot. A property set by one call
// stays in the block and is applied again by every later SetColor or SetTexture of the helper
// (the fill driver sets "_FillColor" and "_Whiteness" in the block and lets the next SetColor
// apply them).
//
//   components:
//     - Orvane.Application.Entities.MaterialPropertyBlockHelper: {renderers: [Body, Visor]}

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/resources/ObjectRef.h"

namespace engine {
class FieldVisitor;
class Renderer;
class Texture;
}  // namespace engine

namespace Orvane::Application::Entities {

class MaterialPropertyBlockHelper : public engine::Component {
 public:
  static constexpr std::string_view materialFinalColorName = "_FinalColor";
  static constexpr std::string_view materialBaseColorName = "_BaseColor";
  static constexpr std::string_view materialBaseMapName = "_BaseMap";

  enum class ColorTypes : std::int32_t { Final = 0, Base = 1 };

  /// The renderers the helper colours (template paths to objects with a renderer).
  std::vector<engine::ComponentRef<engine::Renderer>> renderers;

  static void VisitFields(engine::FieldVisitor& visitor, MaterialPropertyBlockHelper& helper);

  /// The property block, made on first use.
  engine::MaterialPropertyBlock& GetBlock();
  /// Base → "_BaseColor", Final → "_FinalColor", anything else → "".
  static std::string_view GetColorPropertyName(ColorTypes colorType);
  /// SetColor on every listed renderer.
  void SetColor(const engine::Color32& color, ColorTypes colorType, int materialIndex);
  /// The colour property named by colorType = color in the block; the block to that slot.
  void SetColor(engine::Renderer& renderer, const engine::Color32& color, ColorTypes colorType, int materialIndex);
  void SetTexture(const engine::Texture* texture, int materialIndex);
  void SetTexture(engine::Renderer& renderer, const engine::Texture* texture, int materialIndex);

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  std::unique_ptr<engine::MaterialPropertyBlock> mpBlock;
};

}  // namespace Orvane::Application::Entities
