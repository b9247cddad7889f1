/*
 * Turns the trigger components of the current level into a flat list of things in track
 * coordinates. SeeLevel gathers the triggers under each block by type and hands them to Place,
 * which projects the collider's centre onto the path, stores the track's directions there and lets
 * MeasureAcross finish the entry. The list comes out grouped by block and kind, not sorted by
 * distance. Entries keep plain pointers to the objects and movers, so they are usable only while
 * those objects live.
 */
#include "game/bot/BotEyes.h"

#include <vector>

#include "engine/bezier/VertexPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/entities/Interactable.h"
#include "game/world/Blocks.h"
#include "game/world/GenerationManager.h"
#include "game/world/Obstacles.h"
#include "game/world/Triggers.h"

namespace Orvane::Application::Bot {

namespace {

using namespace Orvane::Application::Entities;

// The box of the thing's collider in its object's local space; a unit box without one.
void TakeBox(const engine::GameObject& object, TrackThing& t) {
  // A box wins when the object has both colliders. Its size is full edge lengths, hence the
  // halving.
  if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
    t.boxCenter = box->center();
    t.boxHalfSize = box->size() * 0.5f;
  } else if (const auto* sphere = object.GetComponent<engine::SphereCollider>()) {
    t.boxCenter = sphere->center();
    t.boxHalfSize = engine::Vector3::One() * sphere->radius();
  } else {
    t.boxCenter = engine::Vector3::Zero();
    t.boxHalfSize = engine::Vector3::One() * 0.5f;
  }
}

void Place(const engine::VertexPath& track, const engine::GameObject& object, ThingKind kind, std::int32_t colorType,
           std::vector<TrackThing>& out) {
  TrackThing t;
  t.kind = kind;
  t.colorType = colorType;
  t.object = &object;
  TakeBox(object, t);
  // The collider's centre is local and may be offset from the object's origin, so it goes through
  // the full matrix before it is projected.
  const engine::Vector3 centre = object.transform().localToWorldMatrix().MultiplyPoint3x4(t.boxCenter);
  const engine::PathProjection p = track.Project(centre);
  t.distance = p.distance;
  t.trackPoint = p.point;
  t.forward = track.GetDirectionAtDistance(p.distance, engine::EndOfPathInstruction::Stop).Normalized();
  // With a normal of (0,1,0) and forward (0,0,1) this gives (1,0,0), the right; swapping the
  // operands would mirror every offset.
  t.side = engine::Vector3::Cross(track.GetNormalAtDistance(p.distance, engine::EndOfPathInstruction::Stop), t.forward)
               .Normalized();
  t.motion.mover = object.GetComponentInParent<MovableObstacle>();
  t.moving = t.motion.mover != nullptr;
  // Comes last, once the box, the track frame and the mover are filled in.
  MeasureAcross(t);
  out.push_back(t);
}

template <class T>
void Gather(const engine::GameObject& root, std::vector<const T*>& out) {
  std::vector<T*> found;
  root.GetComponentsInChildren<T>(found);
  for (const T* c : found) out.push_back(c);
}

}  // namespace

std::vector<TrackThing> SeeLevel(const engine::VertexPath& track) {
  std::vector<TrackThing> things;
  const BaseBlock* blocks[] = {Managers::GenerationManager::GetCurrentStartBlock(),
                               Managers::GenerationManager::GetCurrentLevelBlock(),
                               Managers::GenerationManager::GetCurrentFinishBlock()};
  for (const BaseBlock* block : blocks) {
    if (block == nullptr) continue;
    const engine::GameObject& root = block->gameObject();
    // Declared inside the loop because Gather appends: lists kept from one block to the next would
    // place the earlier triggers again.
    std::vector<const CollectableColorTrigger*> items;
    std::vector<const ChangeColorTrigger*> gates;
    std::vector<const ObstacleTrigger*> obstacles;
    std::vector<const LoseTrigger*> loseZones;
    std::vector<const SpringboardTrigger*> springboards;
    Gather(root, items);
    Gather(root, gates);
    Gather(root, obstacles);
    Gather(root, loseZones);
    Gather(root, springboards);
    for (const auto* c : items) Place(track, c->gameObject(), ThingKind::Item, c->GetItemType(), things);
    for (const auto* c : gates) Place(track, c->gameObject(), ThingKind::Gate, c->GetItemType(), things);
    // The 0 is a filler; ChooseOffset compares colours only for items and gates.
    for (const auto* c : obstacles) Place(track, c->gameObject(), ThingKind::Obstacle, 0, things);
    for (const auto* c : loseZones) Place(track, c->gameObject(), ThingKind::LoseZone, 0, things);
    for (const auto* c : springboards) Place(track, c->gameObject(), ThingKind::Springboard, 0, things);
  }
  return things;
}

}  // namespace Orvane::Application::Bot
