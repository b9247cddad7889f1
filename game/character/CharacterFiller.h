#pragma once
// Orvane::Application::CharacterFiller — the shader side of the runner's fill, on the visual
// body (the child object that carries the renderers; the character's squash scales it).
//
// Every frame it writes the global "FillTreshhold" (the visible fill, 0 … 1), "_FillColor" into
// its MaterialPropertyBlockHelper's block, and the body colour as "_BaseColor" through the
// helper, which applies the whole block (with "_Whiteness") to every listed renderer. The skin
// edge colour ("_EdgeColor") is written to the skin renderer's own material. The character's
// fill and colour rules drive `fillAmount`, `fillColor` and `currentColor`; blinks and flashes
// are short sequences of this entity.
//
//   components:
//     - Orvane.Application.Entities.MaterialPropertyBlockHelper: {renderers: [Body]}
//     - Orvane.Application.CharacterFiller: {skinRenderer: Body}

#include <string_view>

#include "engine/core/Color.h"
#include "engine/resources/ObjectRef.h"
#include "engine/tween/Sequence.h"
#include "framework/entities/Tweener.h"

namespace engine {
class FieldVisitor;
class Renderer;
}  // namespace engine

namespace Orvane::Application {

namespace Entities {
class MaterialPropertyBlockHelper;
}

class CharacterFiller : public Orvane::Entities::Tweener {
 public:
  static constexpr std::string_view skinColorName = "_EdgeColor";
  static constexpr std::string_view fillColorName = "_FillColor";
  static constexpr std::string_view fillAmountName = "FillTreshhold";
  static constexpr std::string_view whitnessPowerName = "_Whiteness";

  float fillAmount = 0.0f;  ///< visible fill, 0 … 1
  /// The renderer whose own material carries the skin edge colour.
  engine::ComponentRef<engine::Renderer> skinRenderer;
  Entities::MaterialPropertyBlockHelper* mpb = nullptr;
  engine::Color fillColor = engine::Color::White();
  engine::Color currentColor = engine::Color::White();
  engine::Color skinDefaultColor = engine::Color::White();
  engine::Sequence fillBlinkSequence;
  engine::Sequence meshBlinkSequence;
  engine::Sequence skinColorSequence;

  static void VisitFields(engine::FieldVisitor& visitor, CharacterFiller& filler);

  /// Skin colour back to its default, fill 0, whiteness 0, then one per-frame step.
  void OnReset();
  /// The per-frame writes (see the header comment).
  void Refresh();
  /// "_Whiteness" in the block (applied by the next per-frame step).
  void SetWhitnessPower(float power);
  void SetCurrentColor(const engine::Color& color) { fillColor = currentColor = color; }
  /// On eating: the fill colour blinks towards white and back (0.05 s up, 0.3 s down).
  void PlayFillBlinkAnimation();
  /// On growing: whiteness 1 for 0.15 s.
  void PlayMeshBlinkEffect();
  /// On shrinking: the skin edge colour goes to `targetColor` in 0.2 s and back in 0.3 s.
  void PlaySkinColorAnimation(const engine::Color& targetColor);

  /// The skin material's edge colour now (white without a skin renderer).
  engine::Color GetSkinColor();
  void SetSkinColor(const engine::Color& color);

 protected:
  void Awake() override;
  void Update() override { Refresh(); }

 private:
  engine::Color flashFrom_;  // the running skin flash's start and target
  engine::Color flashTo_;
};

/// Per-channel blend of two colours in 8-bit steps, by v clamped to 0 … 1.
engine::Color Blend8Bit(const engine::Color& from, const engine::Color& to, float v);

}  // namespace Orvane::Application
