#pragma once
// Orvane::Application::Entities::Player — the character the user plays. It adds the finger link
// (pointer travel moves the wanted offset, only while a finger is down on the pad during the
// Game state), the game rules of the triggers, and the application events:
//   items        own colour: PlayerCollectedRightColor, then grow; other: PlayerCollectedWrongColor,
//                then shrink (which may lose)
//   colour gates at most one accepted per second of game time: new colour, then
//                PlayerTriggeredChangeColorScreen
//   obstacles    hit reaction, PlayerHittedObstackle, a hop of the obstacle's force, then shrink
//   springboards at most one accepted per 0.2 s of real time: PlayerJumpedOnTrampoline
//   hooks        PlayerGrowthUpdated(growth), PlayerGrowthIncreased/Decreased,
//                PlayerFillIncreased/Decreased, PlayerGrounded (landing while running),
//                PlayerFootstepOccurred
//   end          PlayerFinished on entering Finished, PlayerLosed on entering Losed (once a run)

#include "engine/core/Vector2.h"
#include "game/character/Character.h"

namespace Orvane::Application::Entities {

class Player : public Character {
 public:
  class Finished : public Character::Finished {
   public:
    Player* host = StateHost<Player>();
    void OnEnter(State* previousState) override;
  };
  class Losed : public Character::Losed {
   public:
    Player* host = StateHost<Player>();
    void OnEnter(State* previousState) override;
  };
  ORVANE_STATE_CLASSES(Player, Character, Finished, Losed)

  /// Game time of the last accepted colour change, real time of the last accepted jump.
  float lastChangeColorTime = 0.0f;
  float lastTrampolineTime = 0.0f;

  Player();

  static void VisitFields(engine::FieldVisitor& visitor, Player& player) { Character::VisitFields(visitor, player); }

  void Subscribe() override;
  void Unsubscribe() override;
  void PlayFootstepEffect() override;
  void OnFillIncreased() override;
  void OnFillDecreased() override;
  void OnGrowthUpdated() override;
  void OnGrowthIncreased() override;
  void OnGrowthDecreased() override;
  void OnInteractionWithObstacleTrigger(ObstacleTrigger& trigger) override;
  void OnInteractionWithChangeColorTrigger(ChangeColorTrigger& trigger) override;
  void OnInteractionWithCollectableItemTrigger(CollectableColorTrigger& trigger) override;
  void OnInteractionWithSpringboardTrigger(SpringboardTrigger& trigger) override;
  void OnGrounded() override;
  bool IsJumpOnTrampolineAwailable() override;
  void OnFrame() override;
  /// With control: the wanted offset moves by delta.x × controllSensivity.
  virtual void OnPointerMove(engine::Vector2 delta);


 private:
  float GameTime() const;
  float RealTime() const;
};

}  // namespace Orvane::Application::Entities
