// Character: construction, the phase lists, the states, settings, the run's start and end, and
// the contacts. Movement, growth, physics and effects are in their own files.

#include "game/character/Character.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Fields.h"
#include "engine/resources/ObjectRef.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/SettingsManager.h"
#include "game/settings/CharacterSettings.h"
#include "game/entities/Interactable.h"
#include "game/world/Triggers.h"

namespace Orvane::Application::Entities {
namespace {

// The operations that take part in the lifecycle phases, in declaration order, by name. A phase
// list holds every operation whose name contains the phase's name (ordinal, case-sensitive).
struct MarkedOperation {
  // Searched for each entry of kPhaseNames as a plain substring, so renaming an entry here can
  // move it to another phase or drop it from all of them.
  std::string_view name;
  // A pointer to a virtual member dispatches on the real object when called, so an override in a
  // derived class runs without an entry of its own.
  Character::Operation operation;
};

// Row order is call order within a phase. InitSettings stands last, so during the first Init pass
// currentSettings is still null while the other Init operations run.
constexpr MarkedOperation kMarkedOperations[] = {
    {"InitAnimations", &Character::InitAnimations},   {"ResetAnimations", &Character::ResetAnimations},
    {"UpdateAnimations", &Character::UpdateAnimations}, {"ResetDirection", &Character::ResetDirection},
    {"UpdateDirection", &Character::UpdateDirection}, {"InitEffects", &Character::InitEffects},
    {"ResetEffects", &Character::ResetEffects},       {"UpdateEffects", &Character::UpdateEffects},
    {"InitGrowth", &Character::InitGrowth},           {"ResetGrowth", &Character::ResetGrowth},
    {"ResetMovement", &Character::ResetMovement},     {"UpdateMovement", &Character::UpdateMovement},
    {"InvokeMethods", nullptr},                       {"ResetPath", &Character::ResetPath},
    {"UpdatePath", &Character::UpdatePath},           {"InitPhysics", &Character::InitPhysics},
    {"ResetPhysics", &Character::ResetPhysics},       {"UpdatePhysics", &Character::UpdatePhysics},
    {"InitRagdoll", &Character::InitRagdoll},         {"ResetRagdoll", &Character::ResetRagdoll},
    {"InitSettings", &Character::InitSettings},
};

// Indexed by the numeric value of SubscribeSettings and parallel to the five lists in
// `subscribers`; the three must change together. "Unsubscribe" does not contain "Subscribe"
// because the search is case-sensitive.
constexpr std::string_view kPhaseNames[] = {"Init", "Reset", "Update", "Subscribe", "Unsubscribe"};

}  // namespace

// --- States ---------------------------------------------------------------------------------

void Character::Run::OnEnter(State* previousState) {
  CharacterState::OnEnter(previousState);
  // The reset leaves the character in Idle; the forward component is set here, on entering Run.
  host->velocityRaw.z = 1.0f;
  host->currentSpeedFactor = 1.0f;
}

void Character::Finished::OnEnter(State* previousState) {
  CharacterState::OnEnter(previousState);
  // Clears all three components, so a sideways or vertical command left from the run does not
  // outlive it. Unlike Losed, this state leaves isAlive and the speed factor as they are.
  host->velocityRaw = engine::Vector3::Zero();
  host->isControlled = false;
}

void Character::Losed::OnEnter(State* previousState) {
  CharacterState::OnEnter(previousState);
  host->SetRagdollState(true);
  // A zero factor and a cleared isAlive each fail the test described at IsMovingInGame. OnReset
  // sets isAlive again at the next hand-out.
  host->currentSpeedFactor = 0.0f;
  host->isAlive = false;
}

// --- Construction and the phase lists ---------------------------------------------------------

Character::Character() {
  // Virtual calls made from this constructor reach Character's own versions, which is why a
  // derived class with other states has to call MakeStateMachine again with its table.
  MakeStateMachine(StateClasses());
  CollectSubscribersData();
}

Character::~Character() = default;

void Character::MakeStateMachine(const Orvane::StateClassTable& table) {
  // Assigning to the unique_ptr destroys any machine made earlier, so a second call replaces the
  // first machine along with its states.
  stateMachine = Orvane::CreateStateMachine<StateMachineType>(this, &table);
}

void Character::VisitFields(engine::FieldVisitor& v, Character& c) {
  Node::VisitFields(v, c);
  // The quoted names are the keys used by the template. Only the references are filled here; Awake
  // turns them into the pointers that the effects use.
  v.Field("growthParticle", c.growthParticleRef);
  v.Field("hitParticle", c.hitParticleRef);
  v.Field("collectParticle", c.collectParticleRef);
  v.Field("changeColorParticle", c.changeColorParticleRef);
}

void Character::CollectSubscribersData() {
  // Emptying the lists first lets the function run again without entering an operation twice.
  for (std::vector<Operation>& list : subscribers) list.clear();
  for (std::size_t phase = 0; phase < subscribers.size(); ++phase) {
    for (const MarkedOperation& marked : kMarkedOperations) {
      // The null test keeps InvokeMethods, which runs the lists, out of them. "ResetPath", for
      // example, contains only "Reset" and so lands in list 1.
      if (marked.operation != nullptr && marked.name.find(kPhaseNames[phase]) != std::string_view::npos) {
        subscribers[phase].push_back(marked.operation);
      }
    }
  }
}

void Character::InvokeMethods(SubscribeSettings subscribeSettings) {
  // Nothing is caught here: an exception from one operation skips the rest of the list and passes
  // on to the caller.
  for (const Operation operation : subscribers[static_cast<std::size_t>(subscribeSettings)]) (this->*operation)();
}

// --- Lifecycle --------------------------------------------------------------------------------

void Character::Awake() {
  Element::Awake();
  // The slots are resolved before OnInstantiated, so the Init operations already find the particle
  // pointers set.
  growthParticle = growthParticleRef.get();
  hitParticle = hitParticleRef.get();
  collectParticle = collectParticleRef.get();
  changeColorParticle = changeColorParticleRef.get();
  // The effects first play during a level: their stores are made with the character instead.
  for (engine::ParticleSystem* effect : {growthParticle, hitParticle, collectParticle, changeColorParticle}) {
    // A slot may be left empty in the template, and its pointer is then null.
    if (effect != nullptr) effect->ReserveParticles();
  }
  OnInstantiated();
}

void Character::Update() { OnFrame(); }

void Character::OnDestroy() {
  bounceSequence = {};
  fillSequence = {};
  scaleSequence = {};
  Element::OnDestroy();
}

void Character::OnInstantiated() { InvokeMethods(SubscribeSettings::Init); }

void Character::OnCreate() {
  Node::OnCreate();
  // The state goes back to Idle before the Reset operations run, so they never see the Finished or
  // Losed state of the previous run.
  OnReset();
  InvokeMethods(SubscribeSettings::Reset);
}

void Character::OnDispose() {
  // Undoes the ragdoll that Losed switched on before the base class disposes of the character; the
  // Reset phase does it once more at the next hand-out.
  ResetRagdoll();
  Node::OnDispose();
}

void Character::OnReset() {
  isAlive = true;
  isControlled = false;
  stateMachine->Init<Idle>();
  // Cleared after Init, so that neither the previous run nor the entry into Idle remains in the
  // history.
  stateMachine->ClearStatesHistory();
}

void Character::Subscribe() {
  Node::Subscribe();
  // No name in kMarkedOperations contains "Subscribe" or "Unsubscribe", so both of these lists are
  // empty and only the Node call has an effect.
  InvokeMethods(SubscribeSettings::Subscribe);
}

void Character::Unsubscribe() {
  Node::Unsubscribe();
  InvokeMethods(SubscribeSettings::Unsubscribe);
}

void Character::OnFrame() {
  InvokeMethods(SubscribeSettings::Update);
  stateMachine->Update();
}

void Character::GlobalStateGameEnter() { stateMachine->ChangeState<Run>(); }

bool Character::IsRunState() { return stateMachine->IsState<Run>(); }

void Character::Lose() { stateMachine->ChangeState<Losed>(); }

// --- Settings ---------------------------------------------------------------------------------

void Character::InitSettings() {
  // Cleared first so that a failed lookup cannot leave the pointer of an earlier one in place.
  currentSettings = nullptr;
  Orvane::Settings::BaseSettings* found = nullptr;
  try {
    // Keeps what follows the last slash: in "Settings/settings.character" it is at index 8, so the
    // key starts at 9 and is "settings.character". Without a slash, npos + 1 wraps to 0 and the
    // whole string is used.
    found = &Orvane::Managers::SettingsManager::GetSettings(pathToSettings.substr(pathToSettings.rfind('/') + 1));
  } catch (const std::exception&) {
    found = nullptr;  // missing: every read of a tuning value names the asset instead
  }
  // Gives null both for a failed lookup and for an asset of another class, so RequireSettings
  // reports the two alike.
  currentSettings = dynamic_cast<Settings::CharacterSettings*>(found);
}

Settings::CharacterSettings* Character::GetCharacterSettings() { return currentSettings; }

Settings::CharacterSettings& Character::RequireSettings() {
  // Asks through the virtual getter, so an override that supplies other settings is respected here
  // too.
  Settings::CharacterSettings* settings = GetCharacterSettings();
  if (settings == nullptr) {
    throw Exceptions::Exception("The character's tuning asset \"" + std::string(pathToSettings) +
                                "\" is missing (content/Settings/settings.character.yaml, class " +
                                std::string(Settings::CharacterSettings::typeName) + ")");
  }
  return *settings;
}

// --- Contacts ---------------------------------------------------------------------------------

void Character::OnContactStay(const engine::Collision& collision) {
  engine::GameObject& other = collision.gameObject();
  ITriggerStay* stay = other.GetComponent<ITriggerStay>();
  if (stay == nullptr || !stay->IsInteractionAwailable()) return;
  // Calls the interaction directly instead of going through OnInteraction, whose check against the
  // last collider would suppress the repeated hits.
  if (auto* interactable = dynamic_cast<Interactable*>(stay)) InteractionWithInteractable(*interactable);
}

void Character::OnCollisionEnterAll(const engine::Collision& collision, engine::Collider* /*part*/) {
  // The part is not passed on: the main collider and the body parts share one previousCollision,
  // so a second part touching the same collider right after the first adds no interaction.
  OnInteraction(collision.collider);
}

void Character::OnCollisionExitAll(const engine::Collision& /*collision*/, engine::Collider* /*part*/) {}

void Character::OnTriggerEnterAll(engine::Collider& other, engine::Collider* /*part*/) { OnInteraction(other); }

// Leaving a volume does not clear previousCollision, so entering the same one again with no other
// contact between is still treated as a repeat.
void Character::OnTriggerExitAll(engine::Collider& /*other*/, engine::Collider* /*part*/) {}

void Character::OnInteraction(engine::Collider& other) {
  if (previousCollision != nullptr && &other != previousCollision) {
    if (auto* interactable = other.gameObject().GetComponent<Interactable>()) InteractionWithInteractable(*interactable);
  }
  // Stored for every collider, with or without an Interactable. Touching plain ground between two
  // contacts with one trigger therefore makes the second count as new.
  previousCollision = &other;
}

void Character::InteractionWithInteractable(Interactable& interactable) {
  // The trigger reacts before its kind is tested, and the casts below still use it, so its
  // reaction must not destroy it. A kind that matches no branch gets this reaction alone.
  interactable.OnInteractionWithCharacter(*this);
  if (auto* springboard = dynamic_cast<SpringboardTrigger*>(&interactable)) {
    OnInteractionWithSpringboardTrigger(*springboard);
  } else if (auto* gate = dynamic_cast<ChangeColorTrigger*>(&interactable)) {
    OnInteractionWithChangeColorTrigger(*gate);
  } else if (auto* item = dynamic_cast<CollectableColorTrigger*>(&interactable)) {
    OnInteractionWithCollectableItemTrigger(*item);
  } else if (auto* finish = dynamic_cast<FinishTrigger*>(&interactable)) {
    OnInteractionWithFinishTrigger(*finish);
  } else if (auto* obstacle = dynamic_cast<ObstacleTrigger*>(&interactable)) {
    OnInteractionWithObstacleTrigger(*obstacle);
  } else if (auto* lose = dynamic_cast<LoseTrigger*>(&interactable)) {
    OnInteractionWithLoseTrigger(*lose);
  }
}

void Character::OnInteractionWithObstacleTrigger(ObstacleTrigger& /*trigger*/) {
  PlayHitEffect();
  // The second step starts at the 0.3 where the first ends, so the factor does not jump. From 1 it
  // loses 0.7 in 0.05 s and regains it in 1 s, 1.05 s in all.
  Sequence({Value(0.05f, currentSpeedFactor, 0.3f, engine::Setter<float>::Field(currentSpeedFactor)),
            Value(1.0f, 0.3f, 1.0f, engine::Setter<float>::Field(currentSpeedFactor))});
}

void Character::OnInteractionWithChangeColorTrigger(ChangeColorTrigger& /*trigger*/) { PlayChangeColorEffect(); }

void Character::OnInteractionWithCollectableItemTrigger(CollectableColorTrigger& /*trigger*/) { PlayCollectEffect(); }

// The zeroed velocity and the loss of control come from the state's OnEnter, not from this
// handler.
void Character::OnInteractionWithFinishTrigger(FinishTrigger& /*finishTrigger*/) { stateMachine->ChangeState<Finished>(); }

void Character::OnInteractionWithSpringboardTrigger(SpringboardTrigger& trigger) {
  if (!IsJumpOnTrampolineAwailable()) return;
  Character* self = this;
  SpringboardTrigger* springboard = &trigger;
  // The callback holds pointers, not a copy of the impulse, so the character and the springboard
  // must both still exist when the delay ends.
  Sequence({Delay(0.15f), Finish([self, springboard] { self->Jump(springboard->jumpImpulse); })});
  PlayJumpEffect();
}

// Goes through the virtual Lose, the same route as running out of growth, so an override covers
// both.
void Character::OnInteractionWithLoseTrigger(LoseTrigger& /*loseTrigger*/) { Lose(); }

}  // namespace Orvane::Application::Entities
