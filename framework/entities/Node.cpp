/*
 * Runs an entity's life on its scene object and forwards property calls to the components found
 * there. Create and Dispose flip isCreated and the object's active state, and Dispose also returns
 * pooled entities to their pool. Pause, Resume and the audio clean-up spread through the hierarchy
 * with one shared recursive walk, relying on the state flags to make repeated visits harmless.
 * Subscribe and Unsubscribe pass the class's method table and a matching instance pointer to the
 * global and UI state attributes.
 */
#include "framework/entities/Node.h"

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/entities/Pool.h"
#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "framework/statemachines/SubscribeToUIStateAttribute.h"

namespace Orvane::Entities {

namespace {

// Calls `visit(node)` for every Node on `object` and, recursively, on its children; inactive
// children are entered only when `includeInactive`. Walks the live hierarchy without collecting
// it, so pool hand-outs and take-backs allocate nothing.
template <class F>
void ForEachNode(const engine::GameObject& object, bool includeInactive, F&& visit) {
  // The cast also matches derived entities, and an object carrying several Nodes has each of them
  // visited.
  for (const auto& component : object.components())
    if (auto* node = dynamic_cast<Node*>(component.get())) visit(*node);
  // The starting object is never tested for activity, just its children. An inactive child cuts
  // off its whole subtree unless includeInactive is set.
  for (const engine::Transform* child : object.transform().children()) {
    const engine::GameObject& o = child->gameObject();
    if (includeInactive || o.activeInHierarchy()) ForEachNode(o, includeInactive, visit);
  }
}

bool HasStateMethods(const StateMethodTable& table) {
  // Climbs from the class's own table to its bases; a null base ends the chain. A class whose own
  // table is empty still counts when an ancestor lists a method.
  for (const StateMethodTable* t = &table; t != nullptr; t = t->base != nullptr ? &t->base() : nullptr)
    if (!t->methods.empty()) return true;
  return false;
}

}  // namespace

// --- Lifecycle ------------------------------------------------------------------------------

Node& Node::Create(bool action) {
  if (isCreated) return *this;
  // Set before Activate so that a Create call made from an enable hook returns at once instead of
  // running the steps twice.
  isCreated = true;
  Activate();
  // With action false the entity becomes created and active, but keeps the body's velocities and
  // skips OnCreate.
  if (action) {
    ResetVelocity();
    OnCreate();
  }
  return *this;
}

void Node::Dispose(bool action) {
  // The test lets Dispose(false) through even on an entity that was never created: it is still
  // deactivated and handed to its pool, without OnDispose.
  if (!isCreated && action) return;
  // Cleared first, so a nested Dispose(true) reached from the steps below stops at the guard.
  isCreated = false;
  RemoveAudioNodes();
  Deactivate();
  if (isPooled && pool != nullptr) pool->Dispose(GetPoolIndex());
  // Runs last: an override sees an entity that is already inactive and, if pooled, already handed
  // to its pool.
  if (action) OnDispose();
}

// Clearing the flag here means an entity disabled while paused comes back unpaused: a later Resume
// does nothing and a later Pause takes effect.
void Node::OnEnable() { isPaused = false; }

void Node::Activate() { gameObject().SetActive(true); }
void Node::Deactivate() { gameObject().SetActive(false); }

void Node::RemoveAudioNodes() {
  // Starts at the children, so an audio entity disposing itself does not come round to itself
  // again. The players get Dispose(true) even when the ancestor was disposed with action false, so
  // their OnDispose still runs.
  for (const engine::Transform* child : transform().children()) {
    ForEachNode(child->gameObject(), true, [](Node& node) {
      if (node.IsAudioNode()) node.Dispose(true);
    });
  }
}

void Node::Pause() {
  if (isPaused) return;
  // Must be set before the walk, because the walk begins on this same object and calls Pause on
  // this entity again; the guard then ends the recursion. Descendants reached twice, through a
  // parent's walk and this one, stop the same way.
  isPaused = true;
  PauseTweens();
  ForEachNode(gameObject(), false, [](Node& node) { node.Pause(); });
}

void Node::Resume() {
  if (!isPaused) return;
  // Cleared before the walk for the same reason as in Pause: the second visit to this entity has
  // to find the guard closed.
  isPaused = false;
  ResumeTweens();
  ForEachNode(gameObject(), false, [](Node& node) { node.Resume(); });
}

// --- State methods --------------------------------------------------------------------------

const StateMethodTable& Node::GetStateMethods() const { return Attributes::detail::StateMethodsOf<Node>(); }

void Node::Subscribe() {
  const StateMethodTable& table = GetStateMethods();
  // Nothing to bind: the machines need not exist (pools and templates of plain entities).
  if (!HasStateMethods(table)) return;
  // The instance travels as a void pointer, so it must be converted to the class that owns the
  // table first. Node has two bases, and a pointer made from another static type could hold a
  // different address.
  void* instance = GetStateMethodsInstance();
  Attributes::SubscribeToGlobalStateAttribute::Subscribe(table, instance);
  Attributes::SubscribeToUIStateAttribute::Subscribe(table, instance);
}

void Node::Unsubscribe() {
  const StateMethodTable& table = GetStateMethods();
  // The same early return as in Subscribe, so an entity without state methods can be unsubscribed
  // when no machine exists.
  if (!HasStateMethods(table)) return;
  void* instance = GetStateMethodsInstance();
  Attributes::SubscribeToGlobalStateAttribute::Unsubscribe(table, instance);
  Attributes::SubscribeToUIStateAttribute::Unsubscribe(table, instance);
}

// --- Structure ------------------------------------------------------------------------------

Node* Node::GetParent() {
  // Looks one level up and no further: a parent object without a Node gives nullptr even if a
  // grandparent has one, so nullptr does not prove the entity is at the root.
  engine::Transform* parent = transform().parent();
  return parent != nullptr ? parent->gameObject().GetComponent<Node>() : nullptr;
}

void Node::SetParent(Node* parent, bool position) {
  transform().SetParent(parent != nullptr ? &parent->transform() : nullptr, position);
}

std::string Node::GetName() { return gameObject().name(); }
void Node::SetName(std::string name) { gameObject().SetName(std::move(name)); }

void Node::SetLayer(int layer) { gameObject().SetLayer(layer); }

// Recurses over scene objects rather than Nodes, so plain objects get the layer too. Inactive
// children and everything below them keep their old layer.
void Node::SetLayerRecursive(int layer) {
  struct Walk {
    static void Apply(engine::GameObject& object, int value) {
      object.SetLayer(value);
      for (const engine::Transform* child : object.transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (o.activeInHierarchy()) Apply(o, value);
      }
    }
  };
  Walk::Apply(gameObject(), layer);
}

// --- Camera ---------------------------------------------------------------------------------

void Node::SetField(float value) {
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->SetFieldOfView(value);
}

float Node::GetField() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  return camera != nullptr ? camera->fieldOfView() : 0.0f;
}

void Node::SetRenderTexture(engine::RenderTexture* texture) {
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->SetTargetTexture(texture);
}

// --- Materials, sprites, textures -----------------------------------------------------------

void Node::SetMaterial(engine::Material* material) {
  const engine::GameObject& o = gameObject();
  // The sprite renderer wins: when both components are present, the image is left untouched.
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return sprite->SetMaterial(material);
  if (auto* image = o.GetComponent<engine::Image>()) image->SetMaterial(material);
}

void Node::SetSprite(const engine::Sprite* sprite) {
  if (sprite == nullptr || sprite->name == ignoredSpriteName) return;
  const engine::GameObject& o = gameObject();
  if (auto* renderer = o.GetComponent<engine::SpriteRenderer>()) return renderer->SetSprite(sprite);
  if (auto* image = o.GetComponent<engine::Image>()) {
    image->SetOverrideSprite(sprite);
    // Comes after the override is set, so the size is taken with the new sprite in place. Images
    // of other types keep their size.
    if (image->type() == engine::ImageType::Simple) image->SetNativeSize();
  }
}

void Node::SetTexture(const engine::Texture* texture) {
  const engine::GameObject& o = gameObject();
  engine::Renderer* renderer = o.GetComponent<engine::MeshRenderer>();
  // Tried only when there is no mesh renderer; a mesh renderer without a material does not fall
  // back to the skinned one.
  if (renderer == nullptr) renderer = o.GetComponent<engine::SkinnedMeshRenderer>();
  if (renderer == nullptr) return;
  if (engine::Material* material = renderer->material()) material->SetTexture(baseMapValue, texture);
}

// --- Rigid body -----------------------------------------------------------------------------

engine::Vector3 Node::GetVelocity() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body != nullptr ? body->velocity() : engine::Vector3();
}

void Node::SetVelocity(const engine::Vector3& velocity) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

// Reads the whole vector, changes one axis and writes it back: (1, 2, 3) with x = 5 becomes (5, 2,
// 3). Without a body the read gives zero and the write does nothing.
void Node::SetVelocityX(float x) {
  engine::Vector3 v = GetVelocity();
  v.x = x;
  SetVelocity(v);
}
void Node::SetVelocityY(float y) {
  engine::Vector3 v = GetVelocity();
  v.y = y;
  SetVelocity(v);
}
void Node::SetVelocityZ(float z) {
  engine::Vector3 v = GetVelocity();
  v.z = z;
  SetVelocity(v);
}

engine::Vector3 Node::GetAngularVelocity() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body != nullptr ? body->angularVelocity() : engine::Vector3();
}

void Node::SetAngularVelocity(const engine::Vector3& velocity) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetAngularVelocity(velocity);
}

void Node::SetAngularVelocity(float /*velocity*/) {
  // A 2-D body's spin; the engine has no 2-D bodies.
}

void Node::SetAngularVelocityX(float x) {
  engine::Vector3 v = GetAngularVelocity();
  v.x = x;
  SetAngularVelocity(v);
}
void Node::SetAngularVelocityY(float y) {
  engine::Vector3 v = GetAngularVelocity();
  v.y = y;
  SetAngularVelocity(v);
}
void Node::SetAngularVelocityZ(float z) {
  engine::Vector3 v = GetAngularVelocity();
  v.z = z;
  SetAngularVelocity(v);
}

void Node::SetForce(float x, float y, float z) {
  // Adds rather than replaces, unlike SetVelocity, so repeated calls push repeatedly.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->AddForce(engine::Vector3(x, y, z));
}

void Node::SetExplosionForce(const engine::Vector3& position, float radius, float power) {
  // The engine call takes the power first, while this method takes it last.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->AddExplosionForce(power, position, radius);
}

void Node::SetTorque(float x, float y, float z) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->AddTorque(engine::Vector3(x, y, z));
}

RigidbodyType2D Node::GetBodyType() { return RigidbodyType2D::Dynamic; }
void Node::SetBodyType(RigidbodyType2D /*type*/) {}
float Node::GetGravityScale() { return 0.0f; }
void Node::SetGravityScale(float /*scale*/) {}

bool Node::GetGravity() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body != nullptr && body->useGravity();
}

void Node::SetGravity(bool gravity) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetUseGravity(gravity);
}

bool Node::GetKinematic() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  return body != nullptr && body->isKinematic();
}

void Node::SetKinematic(bool kinematic) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(kinematic);
}

bool Node::GetSimulate() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  // Without a body this is false, and so is GetKinematic, so the two are opposites only when a
  // body exists.
  return body != nullptr && !body->isKinematic();
}

void Node::SetSimulate(bool state) {
  // Writes the same flag as SetKinematic, inverted, so the later of the two calls decides.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(!state);
}

// Create(true) calls this so that a reused entity does not start with motion left from its
// previous life. It writes to the body directly, so overrides of SetVelocity are not run.
void Node::ResetVelocity() {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(engine::Vector3());
    body->SetAngularVelocity(engine::Vector3());
  }
}

// --- Renderers, sizes, trails ---------------------------------------------------------------

void Node::EnableShadow() {
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetShadowCasting(true);
}

void Node::DisableShadow() {
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetShadowCasting(false);
}

engine::Vector3 Node::GetSize() {
  auto* mesh = gameObject().GetComponent<engine::MeshRenderer>();
  return mesh != nullptr ? mesh->bounds().Size() : engine::Vector3();
}

float Node::GetWidth() {
  // A sprite renderer settles the answer even with no sprite assigned: the result is then 0 and
  // the UI rectangle is not consulted.
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    return sprite->sprite() != nullptr ? sprite->sprite()->worldSize().x : 0.0f;
  if (const engine::RectTransform* rect = GetRectTransform()) return rect->rect().width;
  return 0.0f;
}

float Node::GetHeight() {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    return sprite->sprite() != nullptr ? sprite->sprite()->worldSize().y : 0.0f;
  if (const engine::RectTransform* rect = GetRectTransform()) return rect->rect().height;
  return 0.0f;
}

// The scale's sign carries through: width 2 at scale 1.5 gives 3, and at scale -1 gives -2.
float Node::GetWidthScaled() { return GetWidth() * GetScaleX(); }
float Node::GetHeightScaled() { return GetHeight() * GetScaleY(); }

// Each setter keeps the other axis as it reads it, so the two calls combine: from 1 by 1,
// SetSize(4, 3) passes through 4 by 1 to 4 by 3.
void Node::SetSize(float width, float height) {
  SetWidth(width);
  SetHeight(height);
}

void Node::SetWidth(float width) {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    return sprite->SetSize(engine::Vector2(width, sprite->size().y));
  if (engine::RectTransform* rect = GetRectTransform())
    rect->SetSizeDelta(engine::Vector2(width, rect->sizeDelta().y));
}

void Node::SetHeight(float height) {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    return sprite->SetSize(engine::Vector2(sprite->size().x, height));
  if (engine::RectTransform* rect = GetRectTransform())
    rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, height));
}

void Node::EnableTrail(bool clear) {
  if (auto* trail = gameObject().GetComponent<engine::TrailRenderer>()) {
    trail->SetEnabled(true);
    if (clear) trail->Clear();
  }
}

void Node::DisableTrail() {
  if (auto* trail = gameObject().GetComponent<engine::TrailRenderer>()) trail->SetEnabled(false);
}

void Node::ClearTrail() {
  if (auto* trail = gameObject().GetComponent<engine::TrailRenderer>()) trail->Clear();
}

// Switches just this object's mesh renderer. The object stays active, so its tweens are not
// dropped, and children or sprite renderers are unaffected.
void Node::SetVisible(bool visible) {
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(visible);
}

}  // namespace Orvane::Entities
