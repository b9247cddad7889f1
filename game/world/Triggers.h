#pragma once
// The triggers of the level blocks: what the character reacts to when it touches them. Each is
// an Interactable; the character calls the trigger's OnInteractionWithCharacter first, then its
// own handler for the trigger's type.
//
//   CollectableColorTrigger  a colour item: eaten on contact (a collect particle in its colour
//                            takes its place, the item deactivates until the block is rebuilt)
//   ChangeColorTrigger       a colour gate: repaints the character to its item type
//   ObstacleTrigger          slows, drains and bumps the character; while the contact lasts it
//                            acts again after each full second of real time (ITriggerStay)
//   SpringboardTrigger       throws the character up with `jumpImpulse`; hums where it stands
//   FinishTrigger            the finish line
//   LoseTrigger              a lose zone
//
// Colour triggers show the colour of their item type in the player's colour settings: at every
// enable, and again when a player is spawned. Until then they keep the colour their materials
// give them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/resources/Fields.h"
#include "game/entities/Interactable.h"

namespace engine {
class Animation;
class Renderer;
class SpriteRenderer;
}  // namespace engine

namespace Orvane::Application::Settings {
class CharacterSettings;
}

namespace Orvane::Application::Entities {

class BaseColorTrigger : public Interactable {
 public:
  /// Gives the current player's tuning asset, or null without a player. The runner's module
  /// installs it at load (the player lives above the level world); until then there is none.
  using PlayerSettingsSource = Settings::CharacterSettings* (*)();
  static void SetPlayerSettingsSource(PlayerSettingsSource source);
  /// The current player's tuning asset, or null.
  static Settings::CharacterSettings* GetCharacterSettings();

  /// The colour type: an index into the character settings' collectable colours.
  std::int32_t itemType = 0;
  /// The colour shown.
  engine::Color currentColor;

  void Subscribe() override;
  void Unsubscribe() override;
  virtual void OnPlayerSpawned() { TryChangeColor(); }
  virtual void OnReset() { TryChangeColor(); }
  /// currentColor = the player's colour for itemType, then UpdateColor(); nothing without a
  /// player. A type the player's colours lack fails with the tuning asset's message and keeps
  /// the colour shown.
  void TryChangeColor();
  /// Sets currentColor and shows it (what TryChangeColor does once it has the colour).
  void ApplyColor(const engine::Color& color);
  std::int32_t GetItemType() const { return itemType; }
  /// "_BaseColor" of every renderer of the trigger's object and its descendants (a see-through
  /// part keeps its material's opacity).
  virtual void UpdateColor();

  static void VisitFields(engine::FieldVisitor& v, BaseColorTrigger& t) {
    Interactable::VisitFields(v, t);
    v.Field("itemType", t.itemType);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  std::vector<engine::Renderer*> renderers_;
};

class ChangeColorTrigger : public BaseColorTrigger {
 public:
  /// Every sprite renderer among the descendants, inactive ones included.
  std::vector<engine::SpriteRenderer*> spriteRenderers;
  void UpdateColor() override;

 protected:
  void Awake() override;
};

class CollectableColorTrigger : public BaseColorTrigger {
 public:
  /// The idle loop's clip (content "Animations/World/CollectableColor.Idle").
  static constexpr std::string_view idleState = "CollectableColor.Idle";
  /// The first legacy animation among the descendants, or null.
  engine::Animation* animation = nullptr;

  /// A collect particle from its pool at this item, in its colour; then the item deactivates.
  void OnInteractionWithCharacter(Character& character) override;

 protected:
  void Awake() override;
  /// The node's enable hook, the colour, then the idle loop at a random time and pace.
  void OnEnable() override;
};

class ObstacleTrigger : public Interactable, public ITriggerStay {
 public:
  /// Vertical velocity given to the character on a hit.
  float jumpForceValue = 4.0f;
  /// Real time of the last hit (seconds since start-up).
  float interactionTime = -1e9f;

  void OnInteractionWithCharacter(Character& character) override;
  bool IsInteractionAwailable() override;

  static void VisitFields(engine::FieldVisitor& v, ObstacleTrigger& t) {
    Interactable::VisitFields(v, t);
    v.Field("jumpForceValue", t.jumpForceValue);
  }
};

class SpringboardTrigger : public Interactable {
 public:
  float jumpImpulse = 10.0f;
  /// Where the hum's sound player goes.
  engine::ComponentRef<Orvane::Entities::Node> audioNodeContainer;

  float GetJumpImpulse() const { return jumpImpulse; }

  static void VisitFields(engine::FieldVisitor& v, SpringboardTrigger& t) {
    Interactable::VisitFields(v, t);
    v.Field("jumpImpulse", t.jumpImpulse);
    v.Field("audioNodeContainer", t.audioNodeContainer);
  }

 protected:
  /// The first frame: the game sound settings' trampoline clip, looped, under audioNodeContainer
  /// (nothing without a clip).
  void Start() override;
};

class FinishTrigger : public Interactable {};
class LoseTrigger : public Interactable {};

}  // namespace Orvane::Application::Entities
