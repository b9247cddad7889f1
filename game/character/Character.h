#pragma once
// Orvane::Application::Entities::Character — the runner: a soft body with a rigid body that
// runs along the level's track, is steered sideways, grows and shrinks, changes colour, jumps,
// and falls apart into a ragdoll when it loses. Player (Player.h) is the one concrete kind.
//
// Lifecycle. The operations marked as phase operations below run in ordered lists, one list per
// SubscribeSettings phase, built once by the constructor from the operations' names
// (CollectSubscribersData; a name containing "Init" lands in Init, "Reset" in Reset, and so on):
//   Init      InitAnimations, InitEffects, InitGrowth, InitPhysics, InitRagdoll, InitSettings
//   Reset     ResetAnimations, ResetDirection, ResetEffects, ResetGrowth, ResetMovement,
//             ResetPath, ResetPhysics, ResetRagdoll
//   Update    UpdateAnimations, UpdateDirection, UpdateEffects, UpdateMovement, UpdatePath,
//             UpdatePhysics
// Instantiation runs Init (Awake); each hand-out by the pool runs OnReset() and then Reset
// (OnCreate); every frame runs Update and then the current state's Update (OnFrame, from the
// component's per-frame callback). A failure inside a phase operation ends that phase's list.
//
// States (a hosted machine of CharacterState): Idle after every hand-out, Run once the global
// Game state is entered, Finished at the finish trigger, Losed on a loss (ragdoll on). Player
// replaces Finished and Losed with its own versions (states are keyed by their short name).
//
// Contacts. Solid contacts and trigger volumes of the main collider, and of every body part
// (CharacterPart), end in OnInteraction(collider): a contact with the collider handled last is
// ignored; any other collider with an Interactable on its object is handed to
// InteractionWithInteractable, which lets the trigger react and then calls the handler for its
// kind (springboard, colour gate, colour item, finish, obstacle, lose zone; first match wins).
//
// Units: world units, degrees, seconds of game time. Main thread only.

#include <array>
#include <memory>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/bezier/VertexPath.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ObjectRef.h"
#include "engine/tween/Sequence.h"
#include "framework/statemachines/HostedStateMachine.h"
#include "framework/statemachines/State.h"
#include "framework/entities/IPoolable.h"
#include "game/entities/Entity.h"

namespace engine {
class Animator;
class Collider;
class FieldVisitor;
class ParticleSystem;
class PathComponent;
class Rigidbody;
class SkinnedMeshRenderer;
struct Collision;
}  // namespace engine

namespace Orvane::Application {
class CharacterFiller;
class JellyBoneController;
namespace Settings {
class CharacterSettings;
}
}  // namespace Orvane::Application

namespace Orvane::Application::Entities {

class ChangeColorTrigger;
class CollectableColorTrigger;
class FinishTrigger;
class Interactable;
class LoseTrigger;
class ObstacleTrigger;
class RagdollBone;
class SpringboardTrigger;

/// The lifecycle phases whose operation lists a character runs.
enum class SubscribeSettings : std::int32_t { Init = 0, Reset = 1, Update = 2, Subscribe = 3, Unsubscribe = 4 };

/// The base of the character's states.
class CharacterState : public Orvane::State {
 public:
  /// Whether the body turns along the track on its own in this state.
  virtual bool IsAutoRotateAvailable() { return true; }
};

class Character : public Element, public Orvane::Entities::IPoolable, public engine::ContactListener {
 public:
  // --- Constants ----------------------------------------------------------------------------
  static constexpr std::string_view animatorSpeedFactorValue = "SpeedFactor";
  static constexpr std::string_view animatorFlyFactorValue = "FlyFactor";
  static constexpr std::string_view animatorIsGroundedFlag = "IsGrounded";
  static constexpr std::string_view animatorIsLevelStartedFlag = "LevelStarted";
  static constexpr std::string_view animatorIsLevelSucceededFlag = "LevelSucceeded";
  static constexpr std::int32_t DEFAULT_COLLECTED_TYPE = 0;
  static constexpr float xChangeDumping = 0.8f;
  static constexpr std::string_view pathToSettings = "Settings/settings.character";
  /// Limit of the wanted lateral offset from the track's centre line, either side.
  static constexpr float maxTargetOffset = 3.0f;
  /// Most change of the commanded vertical velocity per movement step.
  static constexpr float maxAccelerationY = 0.8f;

  // --- States -------------------------------------------------------------------------------
  class Idle : public CharacterState {
   public:
    Character* host = StateHost<Character>();
  };
  class Run : public CharacterState {
   public:
    Character* host = StateHost<Character>();
    void OnEnter(State* previousState) override;
  };
  class Finished : public CharacterState {
   public:
    Character* host = StateHost<Character>();
    bool IsAutoRotateAvailable() override { return false; }
    void OnEnter(State* previousState) override;
  };
  class Losed : public CharacterState {
   public:
    Character* host = StateHost<Character>();
    bool IsAutoRotateAvailable() override { return false; }
    void OnEnter(State* previousState) override;
  };
  ORVANE_STATE_CLASSES(Character, void, Idle, Run, Finished, Losed)

  using StateMachineType = Orvane::HostedStateMachine<CharacterState, Character>;
  using Operation = void (Character::*)();

  Character();
  ~Character() override;

  /// Template fields: the particle slots (paths to objects with a ParticleSystem, or ~).
  static void VisitFields(engine::FieldVisitor& visitor, Character& character);

  StateMachineType& GetStateMachine() const { return *stateMachine; }
  /// The operations of one phase, in call order.
  const std::vector<Operation>& GetSubscribers(SubscribeSettings phase) const {
    return subscribers[static_cast<std::size_t>(phase)];
  }

  // --- Lifecycle (Node overrides) -----------------------------------------------------------
  void Subscribe() override;
  void Unsubscribe() override;
  void OnCreate() override;
  void OnDispose() override;

  // --- Animations and effects ---------------------------------------------------------------
  virtual void InitAnimations();
  virtual void ResetAnimations();
  virtual void UpdateAnimations();
  virtual void ResetDirection();
  virtual void UpdateDirection();
  virtual void InitEffects();
  virtual void ResetEffects();
  virtual void PlayGrowthEffect();
  virtual void PlayHitEffect();
  virtual void PlayCollectEffect();
  virtual void PlayChangeColorEffect();
  virtual void PlayFootstepEffect() {}
  virtual void PlayLandingEffect();
  virtual void PlayJumpEffect();
  virtual void UpdateEffects();

  // --- Growth, fill and colour --------------------------------------------------------------
  virtual void InitGrowth();
  virtual void ResetGrowth();
  virtual void OnFillIncreased() {}
  virtual void OnFillDecreased() {}
  virtual void OnGrowthUpdated() {}
  virtual void OnGrowthIncreased() {}
  virtual void OnGrowthDecreased() {}
  /// Lose().
  virtual void OnReachedMinGrowthValue();
  /// An item of the own colour: fill up, or grow one level when full.
  virtual void GrowthIncrease();
  /// A blow: flash the skin; drain, or shrink one level when empty, or lose at level 0.
  virtual void GrowthDecrease();
  virtual void StartScaleAnimation(float time, const engine::Vector3& scaleTarget);
  virtual void StartFillAnimation(float time, float fillTarget);
  virtual std::int32_t GetCollectedType();
  virtual void SetCollectedType(std::int32_t value);
  /// The fill is not (approximately) full / empty.
  virtual bool IsFillIncreasePossible();
  virtual bool IsFillDecreasePossible();
  virtual float GetCurrentFill();
  /// clamp01 of the value rounded to a multiple of 0.001 (halves to even).
  virtual void SetCurrentFill(float value);
  virtual engine::Color GetCurrentFillColor();
  virtual void CollectedTypeUpdated();

  // --- Movement -----------------------------------------------------------------------------
  virtual void ResetMovement();
  virtual float GetCurrentSpeed();
  virtual float GetCurrentSpeedFactor();
  virtual float GetCurrentFlyFactor();
  virtual float GetMaxSpeed();
  virtual float GetMaxVelocityX();
  virtual float GetDeltaX();
  /// targetOffset = value clamped to ±3.
  virtual void SetTargetOffset(float value);
  virtual void ClampAccelerationY(engine::Vector3& newRawVelocity);
  virtual void UpdateVelocity();
  virtual void UpdatePosition();
  virtual void UpdateRotation();
  virtual void UpdateMovement();
  virtual void CollectSubscribersData();
  virtual void InvokeMethods(SubscribeSettings subscribeSettings);

  // --- Track --------------------------------------------------------------------------------
  virtual void ResetPath();
  virtual float ClampDistanceAlongPath(float distance);
  virtual void FindPath();
  virtual void UpdateCurrentClosestPoint();
  virtual void UpdatePath();

  // --- Physics and contacts -----------------------------------------------------------------
  virtual void InitPhysics();
  virtual void ResetPhysics();
  /// Every physics step while a solid contact lasts: repeats an ITriggerStay trigger's hit.
  virtual void OnContactStay(const engine::Collision& collision);
  virtual void OnCollisionEnterAll(const engine::Collision& collision, engine::Collider* part);
  virtual void OnCollisionExitAll(const engine::Collision& collision, engine::Collider* part);
  virtual void OnTriggerEnterAll(engine::Collider& other, engine::Collider* part);
  virtual void OnTriggerExitAll(engine::Collider& other, engine::Collider* part);
  /// One interaction per new contact (see the header comment).
  virtual void OnInteraction(engine::Collider& other);
  /// The trigger's reaction, then the handler for its kind.
  virtual void InteractionWithInteractable(Interactable& interactable);

  // Handlers, one per trigger kind.
  /// Hit effect; the speed factor dips to 0.3 in 0.05 s and comes back to 1 over 1 s.
  virtual void OnInteractionWithObstacleTrigger(ObstacleTrigger& trigger);
  virtual void OnInteractionWithChangeColorTrigger(ChangeColorTrigger& trigger);
  virtual void OnInteractionWithCollectableItemTrigger(CollectableColorTrigger& trigger);
  /// State Finished.
  virtual void OnInteractionWithFinishTrigger(FinishTrigger& finishTrigger);
  /// If IsJumpOnTrampolineAwailable(): Jump(trigger.jumpImpulse) 0.15 s later (the impulse read
  /// then), the jump effect at once.
  virtual void OnInteractionWithSpringboardTrigger(SpringboardTrigger& trigger);
  /// Lose().
  virtual void OnInteractionWithLoseTrigger(LoseTrigger& loseTrigger);

  virtual void OnGrounded();
  /// Vertical body velocity = jumpPower at once, whatever it was.
  virtual void Jump(float jumpPower);
  virtual bool IsJumpOnTrampolineAwailable() { return true; }
  virtual void UpdateGrounding();
  virtual void UpdatePhysics();
  virtual void InitRagdoll();
  virtual void ResetRagdoll();
  virtual void CollectBones();
  virtual void SetRagdollState(bool state);
  virtual void SetVelocityToBones(const engine::Vector3& velocity);

  // --- Settings and the run -----------------------------------------------------------------
  virtual void InitSettings();
  /// The tuning asset; null when "Settings/settings.character" is missing.
  virtual Settings::CharacterSettings* GetCharacterSettings();
  virtual void OnInstantiated();
  virtual void GlobalStateGameEnter();
  virtual void OnReset();
  virtual void Lose();
  virtual void OnFrame();
  virtual bool IsRunState();

  // --- Track queries (non-virtual) ----------------------------------------------------------
  engine::Vector3 CalculatePathFocalPoints(engine::Vector3& horizontalOffset, float horizontalMoveLimit);
  float GetRotationYRelativeForward();
  engine::Vector3 GetCurrentDirection() const { return currentDirection; }
  engine::Vector3 GetNextDirection(float distance);
  engine::Vector3 GetPathClosestPoint();
  engine::Vector3 GetPathClosestPoint3D() const { return currectClosestPoint3D; }
  float GetDistanceOnPath() const { return currentDistanceOnPath; }
  engine::Vector3 GetPathDirection(float distanceOnPath);
  engine::Vector3 GetPathDirection() { return GetPathDirection(currentDistanceOnPath); }
  float GetOffsetFromPath();
  void UpdateCurrentDistance();
  /// initialScale × (scaleMinValue + scalePerGrowth × max(growth, 0)).
  engine::Vector3 DefineScalePerGrowth(std::int32_t growth);
  std::int32_t GetCurrentGrowth() const { return currentGrowth; }
  void SetCurrentGrowth(std::int32_t value);
  /// Running, with a positive speed factor, and alive.
  bool IsMovingInGame();

  // Contacts of the main collider.
  void OnCollisionEnter(const engine::Collision& collision) override { OnCollisionEnterAll(collision, nullptr); }
  void OnCollisionStay(const engine::Collision& collision) override { OnContactStay(collision); }
  void OnCollisionExit(const engine::Collision& collision) override { OnCollisionExitAll(collision, nullptr); }
  void OnTriggerEnter(engine::Collider& other) override { OnTriggerEnterAll(other, nullptr); }
  void OnTriggerExit(engine::Collider& other) override { OnTriggerExitAll(other, nullptr); }

  // --- Fields, in declaration order ---------------------------------------------------------
  engine::SkinnedMeshRenderer* renderer = nullptr;
  /// The body's animator (the first one below the character), none without one.
  engine::Animator* animator = nullptr;
  JellyBoneController* jellyBoneController = nullptr;
  engine::Vector3 currentDirection{0.0f, 0.0f, 1.0f};
  engine::ParticleSystem* growthParticle = nullptr;
  engine::ParticleSystem* hitParticle = nullptr;
  engine::ParticleSystem* collectParticle = nullptr;
  engine::ParticleSystem* changeColorParticle = nullptr;
  float scaleModification = 0.0f;
  engine::Sequence bounceSequence;
  CharacterFiller* filler = nullptr;
  std::int32_t collectedType = DEFAULT_COLLECTED_TYPE;
  float currentFillValue = 0.0f;
  std::int32_t currentGrowth = 0;
  engine::Vector3 initialScale{1.0f, 1.0f, 1.0f};
  engine::Sequence fillSequence;
  engine::Sequence scaleSequence;
  engine::Vector3 velocityRaw;
  engine::Vector3 inertia;
  engine::Vector3 previousVelocity;
  engine::Vector3 previousVelocityRaw;
  float currentSpeedFactor = 0.0f;
  float targetOffset = 0.0f;
  std::array<std::vector<Operation>, 5> subscribers;
  engine::PathComponent* trackPath = nullptr;
  float currentDistanceOnPath = 0.0f;
  engine::Vector3 currectClosestPoint3D;
  engine::Rigidbody* rigidbody = nullptr;
  engine::Collider* collider = nullptr;
  engine::Collider* previousCollision = nullptr;
  bool isGrounded = false;
  std::vector<RagdollBone*> ragdollBones;
  Settings::CharacterSettings* currentSettings = nullptr;
  bool isAlive = true;
  bool isControlled = false;
  /// Where the last closest-point query on the track ended (the next one starts there).
  engine::PathCursor pathCursor;

  ORVANE_ENTITY_STATE_METHODS(Character, Orvane::Entities::Node, ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))

 protected:
  /// Instantiation: OnInstantiated(). Per frame: OnFrame().
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The tuning asset, or a failure naming "Settings/settings.character" when it is missing.
  Settings::CharacterSettings& RequireSettings();
  /// Makes the state machine with the most-derived class's state table (Player calls it again).
  void MakeStateMachine(const Orvane::StateClassTable& table);

 private:
  std::unique_ptr<StateMachineType> stateMachine;
  // The particle slots as the template names them.
  engine::ComponentRef<engine::ParticleSystem> growthParticleRef;
  engine::ComponentRef<engine::ParticleSystem> hitParticleRef;
  engine::ComponentRef<engine::ParticleSystem> collectParticleRef;
  engine::ComponentRef<engine::ParticleSystem> changeColorParticleRef;
};

}  // namespace Orvane::Application::Entities
