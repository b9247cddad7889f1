#pragma once
// A player on its own: the body (rigid body and capsule on the layer "Character") and the Player
// component, in a world with physics and a floor on the layer "Ground", the shipped tuning asset,
// every template type the content names, both application machines, and a journal of the game events raised (names, with payloads).
// Each test runs in its own process, so the managers start clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "framework/entities/ComponentRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "framework/kernel/EventTrace.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/Templates.h"
#include "framework/services/ServiceComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "game/world/WorldComponents.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "game/settings/GameSettingsClasses.h"
#include "tests/framework/resources/TempDataDir.h"

namespace charactertest {

using Orvane::Application::Entities::Player;

inline std::vector<std::string> journal;

inline void Record(std::string_view name, std::string_view payload) {
  if (name == "Update" || name == "LateUpdate") return;
  journal.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + std::string(payload));
}

class CharacterFixture : public ::testing::Test {
 protected:
  TempDataDir data;
  engine::World world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  Player* player = nullptr;
  engine::Rigidbody* body = nullptr;

  CharacterFixture() {
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    Orvane::ContentStore::Reset();
    // Every template type the content names (the pools walk all of it).
    for (auto types : {&engine::RegisterUIComponents, &engine::RegisterRenderComponents, &engine::RegisterPhysicsComponents,
                       &engine::RegisterBezierComponents, &engine::RegisterAnimationComponents,
                       &Orvane::Entities::RegisterComponents, &Orvane::Audio::RegisterComponents,
                       &Orvane::Application::RegisterFlowComponents, &Orvane::Application::RegisterWorldComponents,
                       &Orvane::Application::RegisterPresentationComponents,
                       &Orvane::Application::RegisterCharacterComponents}) {
      Orvane::Templates::AddComponentTypes(types);
    }
    Orvane::Settings::SettingsClasses::Clear();
    Orvane::Settings::SettingsClasses::Add(Orvane::Settings::FrameworkSettingsClasses());
    Orvane::Settings::SettingsClasses::Add(Orvane::Application::Settings::GameSettingsClasses());
    Orvane::Application::Events::Register();
    Orvane::Application::Controllers::GlobalStateMachine::RuntimeInitializeOnLoadMethod();
    Orvane::Application::Controllers::UIStateMachine::RuntimeInitializeOnLoadMethod();
    physics = std::make_unique<engine::PhysicsWorld>(world, engine::PhysicsSettings::LoadDefault());
    journal.clear();
    Orvane::EventTrace::SetHook(&Record);
  }
  ~CharacterFixture() override { Orvane::EventTrace::SetHook(nullptr); }

  /// A floor 40 m square whose top is at y = 0.
  engine::GameObject& Floor() {
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.SetLayer(engine::Layers::NameToLayer("Ground"));
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>(engine::Vector3(40, 1, 40));
    return floor;
  }

  /// The player, created (reset) as its pool hands it out.
  Player& MakePlayer(const engine::Vector3& at = {0, 0, 0}) {
    engine::GameObject& object = world.CreateObject("Player");
    object.SetLayer(engine::Layers::NameToLayer("Character"));
    object.transform().SetPosition(at);
    body = &object.AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    object.AddComponent<engine::CapsuleCollider>(0.32f, 1.1f, engine::CapsuleDirection::Y, engine::Vector3(0, 0.55f, 0));
    player = &object.AddComponent<Player>();
    player->Create(true);
    player->Subscribe();
    journal.clear();
    return *player;
  }

  void Frames(int count, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) {
      world.RunFrame(seconds);
      physics->Step(seconds);
    }
  }

  static Orvane::BaseGlobalStateMachine& Global() { return Orvane::BaseGlobalStateMachine::GetInstance(); }
  void StartRun() { Global().ChangeState<Orvane::Application::Controllers::GlobalStateMachine::Game>(); }
};

}  // namespace charactertest
