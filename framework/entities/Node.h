#pragma once
// Orvane::Entities::Node — the third link of the entity chain and the base of every behaviour
// entity: lifecycle (create, dispose, pause, resume), pooling state, state-machine subscriptions
// and accessors for the components an entity's object may carry.
//
// Lifecycle. An entity is created (isCreated, object active) or disposed (not created, object
// inactive). Create(true) activates it, resets its velocities and runs OnCreate; Dispose(true)
// deactivates it, disposes the audio players below it, hands it back to its pool when it is
// pooled (Pool::Dispose(poolIndex)) and runs OnDispose. Either call on an entity already in that
// state does nothing. Deactivating stops and forgets its tweens (Tweener's disable hook);
// enabling clears isPaused.
//
// State methods. An entity reacts to the global and UI machines' states through methods named
// after them (GlobalStateMenuEnter, UIStateGameExit), listed with ORVANE_ENTITY_STATE_METHODS so
// that Subscribe(), called through a Node, binds the methods of the entity's own class:
//
//   class Coin : public Node {
//     void GlobalStateGameEnter();
//    public:
//     ORVANE_ENTITY_STATE_METHODS(Coin, Node, ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))
//   };
//
// Both machines must exist when Subscribe or Unsubscribe runs (their GetInstance failure
// otherwise). A class without the macro inherits its nearest base's table.
//
// Accessors act on the named component of the same scene object, looked up on every call; a
// missing component means no effect and a zero result. There is no 2-D physics: the 2-D rigid
// body branches find no body (body type Dynamic, gravity scale 0, simulated false when there is
// no 3-D body either). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/entities/ISubscribable.h"
#include "framework/entities/Tweener.h"
#include "framework/statemachines/StateMethod.h"

namespace engine {
class FieldVisitor;
class Material;
class Mesh;
class RenderTexture;
class Rigidbody;
struct Sprite;
class Texture;
}  // namespace engine

namespace Orvane {
class Pool;
}

namespace Orvane::Entities {

/// The body types of a 2-D rigid body (the engine has none; the accessors report Dynamic).
enum class RigidbodyType2D : std::uint8_t { Dynamic, Kinematic, Static };

class Node : public Tweener, public ISubscribable {
 public:
  /// The sprite name SetSprite ignores (a placeholder in content).
  static constexpr std::string_view ignoredSpriteName = "white-square";
  /// The texture property SetTexture writes.
  static constexpr std::string_view baseMapValue = "_BaseMap";

  Node() = default;
  ~Node() override = default;

  // --- Lifecycle ------------------------------------------------------------------------------

  /// If not created: mark created, Activate(); when `action`, also ResetVelocity() and OnCreate().
  /// Returns the entity. Nothing while created.
  Node& Create(bool action = true);
  /// If not created and `action`: nothing. Otherwise mark not created, RemoveAudioNodes(),
  /// Deactivate(), hand the entity back to its pool when pooled, and, when `action`, OnDispose().
  void Dispose(bool action);
  /// Dispose(true).
  void Dispose() { Dispose(true); }
  bool IsCreated() const { return isCreated; }
  bool IsPaused() const { return isPaused; }
  bool IsPooled() const { return isPooled; }

  /// Template fields: a Node has none of its own (derived entities call this first).
  static void VisitFields(engine::FieldVisitor& /*visitor*/, Node& /*node*/) {}

  /// Subscribe() / Unsubscribe() on every descendant Node, the entity itself excluded.
  void SubscribeChildren() { SubscribeChildrenOfType<Node>(); }
  void UnsubscribeChildren() { UnsubscribeChildrenOfType<Node>(); }
  /// Subscribe() on every descendant entity of type T (inactive ones included), itself excluded.
  template <class T>
  void SubscribeChildrenOfType() {
    for (T* child : DescendantsOfType<T>()) child->Subscribe();
  }
  template <class T>
  void UnsubscribeChildrenOfType() {
    for (T* child : DescendantsOfType<T>()) child->Unsubscribe();
  }

  // --- Virtual operations, in slot order ------------------------------------------------------

  /// Sets the scene object active / inactive.
  virtual void Activate();
  virtual void Deactivate();
  /// The camera's field of view (degrees); 0 without a camera.
  virtual void SetField(float value);
  virtual float GetField();
  /// The camera's target texture.
  virtual void SetRenderTexture(engine::RenderTexture* texture);
  /// The object's layer / the layer of the object and every active descendant.
  virtual void SetLayer(int layer);
  virtual void SetLayerRecursive(int layer);
  /// MaterialsManager::GetMaterialByName(name), then SetMaterial (its key-not-found failure
  /// propagates).
  virtual void SetMaterial(std::string_view name);
  /// The sprite renderer's material, else the image's.
  virtual void SetMaterial(engine::Material* material);
  /// The mesh filter's shared mesh = MeshesManager::GetMeshesByName(name); the mesh collider's too.
  virtual void SetMesh(std::string_view name);
  /// The entity on the parent transform, or nullptr.
  virtual Node* GetParent();
  /// Re-parents (nullptr: to the scene root); `position` true keeps the world transform, false
  /// the local values.
  virtual void SetParent(Node* parent, bool position);
  /// Ignored when absent or named "white-square"; else the sprite renderer's sprite, else the
  /// image's override sprite (a simple image is then resized to the sprite's native size).
  virtual void SetSprite(const engine::Sprite* sprite);
  /// The sprite registered under `path` (SpritesManager: its last path segment is the name).
  virtual void SetSprite(std::string_view path);
  /// "_BaseMap" of the material of the mesh renderer, else of the skinned mesh renderer.
  virtual void SetTexture(const engine::Texture* texture);
  /// The texture at `path` in the resource store (render registry), then as above.
  virtual void SetTexture(std::string_view path);
  virtual std::string GetName();
  virtual void SetName(std::string name);
  /// If not paused: isPaused, PauseTweens(), then Pause() on every entity of the object and its
  /// active descendants.
  virtual void Pause();
  /// If paused: clear isPaused, ResumeTweens(), then Resume() on the same entities.
  virtual void Resume();

  /// Velocity of the 3-D rigid body (no 2-D body exists), else zero.
  virtual engine::Vector3 GetVelocity();
  virtual float GetVelocityX() { return GetVelocity().x; }
  virtual float GetVelocityY() { return GetVelocity().y; }
  virtual float GetVelocityZ() { return GetVelocity().z; }
  virtual void SetVelocity(const engine::Vector3& velocity);
  virtual void SetVelocity(float x, float y, float z) { SetVelocity(engine::Vector3(x, y, z)); }
  /// z = 0.
  virtual void SetVelocity(float x, float y) { SetVelocity(engine::Vector3(x, y, 0.0f)); }
  virtual void SetVelocityX(float x);
  virtual void SetVelocityY(float y);
  virtual void SetVelocityZ(float z);
  /// Angular velocity of the 3-D body (radians per second), else zero.
  virtual engine::Vector3 GetAngularVelocity();
  virtual float GetAngularVelocityX() { return GetAngularVelocity().x; }
  virtual float GetAngularVelocityY() { return GetAngularVelocity().y; }
  virtual float GetAngularVelocityZ() { return GetAngularVelocity().z; }
  virtual void SetAngularVelocity(const engine::Vector3& velocity);
  /// The 2-D body's angular velocity: there is no 2-D body, so nothing.
  virtual void SetAngularVelocity(float velocity);
  virtual void SetAngularVelocity(float x, float y, float z) { SetAngularVelocity(engine::Vector3(x, y, z)); }
  virtual void SetAngularVelocity(float x, float y) { SetAngularVelocity(engine::Vector3(x, y, 0.0f)); }
  virtual void SetAngularVelocityX(float x);
  virtual void SetAngularVelocityY(float y);
  virtual void SetAngularVelocityZ(float z);
  /// Adds a force / an explosion force / a torque to the 3-D body.
  virtual void SetForce(float x, float y, float z);
  virtual void SetExplosionForce(const engine::Vector3& position, float radius, float power);
  virtual void SetTorque(float x, float y, float z);
  /// 2-D body type (none: Dynamic; setting does nothing).
  virtual RigidbodyType2D GetBodyType();
  virtual void SetBodyType(RigidbodyType2D type);
  /// 3-D body's useGravity (false without one).
  virtual bool GetGravity();
  virtual void SetGravity(bool gravity);
  /// 2-D body's gravity scale (none: 0).
  virtual float GetGravityScale();
  virtual void SetGravityScale(float scale);
  /// 3-D body's kinematic flag.
  virtual bool GetKinematic();
  virtual void SetKinematic(bool kinematic);
  /// 3-D body: not kinematic; kinematic = !state.
  virtual bool GetSimulate();
  virtual void SetSimulate(bool state);
  void DisableSimulations() { SetSimulate(false); }
  void EnableSimulations() { SetSimulate(true); }
  /// Velocity and angular velocity to zero.
  virtual void ResetVelocity();

  /// Pooling state (see Pool); SetPool also sets isPooled.
  virtual void SetPoolIndex(int index) { poolIndex = index; }
  virtual void SetPooled(bool pooled) { isPooled = pooled; }
  virtual void SetPool(Pool* owner) {
    pool = owner;
    isPooled = true;
  }
  virtual int GetPoolIndex() { return poolIndex; }
  virtual Pool* GetPool() { return pool; }

  /// Mesh renderer's shadow casting on / off.
  virtual void EnableShadow();
  virtual void DisableShadow();
  /// Mesh renderer bounds size (zero without one).
  virtual engine::Vector3 GetSize();
  /// Sprite draw size (sprite renderer), else the UI rectangle's size, else 0.
  virtual float GetWidth();
  virtual float GetHeight();
  /// Multiplied by the local scale's x / y.
  virtual float GetWidthScaled();
  virtual float GetHeightScaled();
  /// Sprite renderer draw size, else the UI rectangle's size delta.
  virtual void SetSize(float width, float height);
  virtual void SetWidth(float width);
  virtual void SetHeight(float height);
  /// Trail renderer on (cleared first when `clear`) / off / cleared.
  virtual void EnableTrail(bool clear);
  virtual void DisableTrail();
  virtual void ClearTrail();
  /// Mesh renderer enabled flag.
  virtual void SetVisible(bool visible);
  /// Binds / unbinds the entity's state-named methods with the global and the UI machines.
  void Subscribe() override;
  void Unsubscribe() override;
  /// Empty hooks for derived entities.
  virtual void OnCreate() {}
  virtual void OnDispose() {}

 protected:
  /// The enable hook: clears isPaused. Derived classes overriding it call Node's.
  void OnEnable() override;

 public:
  /// Dispose(true) on every audio player entity among the descendants (inactive included).
  virtual void RemoveAudioNodes();
  /// How many clones a pool makes up front for this entity's template (0 here).
  virtual int GetPoolStartElementsCount() { return 0; }
  /// Whether this entity is an audio player, which RemoveAudioNodes disposes with its ancestor.
  virtual bool IsAudioNode() const { return false; }

  // --- State-method table of the dynamic class (see ORVANE_ENTITY_STATE_METHODS) --------------

  /// The state-method table of the entity's own class (Node's is empty).
  virtual const StateMethodTable& GetStateMethods() const;
  /// `this` as a pointer to the class whose table GetStateMethods returns.
  virtual void* GetStateMethodsInstance() { return this; }

 protected:
  /// Every entity of type T on the descendants (inactive included), the entity itself excluded.
  template <class T>
  std::vector<T*> DescendantsOfType() const {
    std::vector<T*> found;
    for (const engine::Transform* child : transform().children())
      child->gameObject().GetComponentsInChildren<T>(found, true);
    return found;
  }

  // Fields, in order.
  Pool* pool = nullptr;
  std::int32_t poolIndex = 0;
  bool isPooled = false;
  bool isCreated = false;
  bool isPaused = false;
};

}  // namespace Orvane::Entities

/// ORVANE_STATE_METHODS for an entity: also overrides Node's GetStateMethods so that Subscribe()
/// binds this class's methods when it is called through a base pointer.
#define ORVANE_ENTITY_STATE_METHODS(Self, Base, ...)                                                    \
  ORVANE_STATE_METHODS(Self, Base, __VA_ARGS__)                                                         \
  const ::Orvane::StateMethodTable& GetStateMethods() const override { return Self::StateMethods(); } \
  void* GetStateMethodsInstance() override { return static_cast<Self*>(this); }

namespace Orvane {
/// Entity pointers in an event's payload are what a data-driven listener can follow. (A pointer to
/// a type only declared converts to nothing, so such payloads stay Other instead of failing.)
template <class T>
  requires std::is_convertible_v<T*, const volatile Entities::Node*>
struct EventArgumentKindOf<T*> {
  static constexpr EventArgumentKind value = EventArgumentKind::Entity;
};
}  // namespace Orvane
