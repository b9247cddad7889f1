/*
 * Hooks the static managers to application events and does their work when those events arrive. At
 * application start the drag pad is made, attached to the canvas and given pointer routing if the
 * world has none. On each Update the director's current world is looked up and its physics
 * stepped.
 */
#include "game/character/GameManagers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/kernel/Director.h"
#include "framework/entities/Canvas.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "game/character/Control.h"
#include "game/events/Events.h"

namespace Orvane::Application::Managers {

void InputManager::Initialize() { Events::Update += Bind<&InputManager::OnUpdate>(); }

void UpdatesManager::Subscribe() { Events::Update += Bind<&UpdatesManager::OnUpdate>(); }

void UpdatesManager::OnUpdate() {
  const Directors::Director* director = Directors::Director::instance();
  if (director == nullptr) return;
  engine::World& world = director->world();
  // The world and its physics are fetched anew on each call, so no pointer is kept that a change
  // of world could leave stale.
  if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world)) physics->Step(world.clock().deltaTime);
}

void SceneManager::Subscribe() { Events::ApplicationStarted += Bind<&SceneManager::OnApplicationStarted>(); }

namespace {

bool HasEventSystem(const engine::World& world) {
  for (const engine::Transform* root : world.roots()) {
    if (root->gameObject().GetComponentInChildren<engine::UIEventSystem>(true) != nullptr) return true;
  }
  return false;
}

}  // namespace

void SceneManager::OnApplicationStarted() {
  Entities::Control& control = Orvane::Managers::PrefabsManager::Instantiate<Entities::Control>();
  Orvane::Entities::Canvas* canvas = Orvane::Managers::CanvasManager::GetCanvas();
  control.SetParent(canvas, false);
  // The pad takes touches only through the UI's pointer routing: the canvas gets it when the
  // scene has none yet.
  if (!HasEventSystem(control.world())) {
    // With no canvas the pad itself carries the event system. The search ran after the pad was
    // made and attached, so one already present in either tree prevents a second.
    engine::GameObject& host = canvas != nullptr ? canvas->gameObject() : control.gameObject();
    host.AddComponent<engine::UIEventSystem>();
  }
}

}  // namespace Orvane::Application::Managers
