#include "game/character/GameManagers.h"

#include "engine/core/World.h"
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
  if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world)) physics->Step(world.clock().deltaTime);
}

void SceneManager::Subscribe() { Events::ApplicationStarted += Bind<&SceneManager::OnApplicationStarted>(); }

void SceneManager::OnApplicationStarted() {
  Entities::Control& control = Orvane::Managers::PrefabsManager::Instantiate<Entities::Control>();
  control.SetParent(Orvane::Managers::CanvasManager::GetCanvas(), false);
}

}  // namespace Orvane::Application::Managers
