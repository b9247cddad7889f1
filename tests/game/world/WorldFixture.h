#pragma once
// A headless world that builds levels as the game does: the game's settings classes and template
// types, both application machines, a fresh data directory, and a content folder (the real one, or
// a small one a test writes). Each test runs in its own process, so the managers start clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationComponents.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/ui/UIComponents.h"
#include "framework/services/ServiceComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderComponents.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/FrameworkSettingsClasses.h"
#include "framework/resources/Templates.h"
#include "game/character/CharacterComponents.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "game/settings/GameSettingsClasses.h"
#include "game/world/WorldComponents.h"
#include "tests/framework/resources/TempDataDir.h"

namespace worldtest {

class WorldFixture : public ::testing::Test {
 protected:
  TempDataDir data;
  engine::World world;

  WorldFixture() {
    Orvane::Settings::SettingsClasses::Clear();
    Orvane::Settings::SettingsClasses::Add(Orvane::Settings::FrameworkSettingsClasses());
    Orvane::Settings::SettingsClasses::Add(Orvane::Application::Settings::GameSettingsClasses());
    Orvane::Application::Events::Register();
    Orvane::Application::Controllers::GlobalStateMachine::RuntimeInitializeOnLoadMethod();
    Orvane::Application::Controllers::UIStateMachine::RuntimeInitializeOnLoadMethod();
  }

  /// The real content and the build's generated content (the expanded level blocks).
  void UseShippedContent() {
    UseContent(std::filesystem::path(ORVANE_SOURCE_DIR) / "content",
               std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    // Every template type the content names (the pools walk all of it).
    Orvane::Templates::AddComponentTypes(&engine::RegisterUIComponents);
    Orvane::Templates::AddComponentTypes(&engine::RegisterAnimationComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Audio::RegisterComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Application::RegisterFlowComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Application::RegisterPresentationComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Application::RegisterCharacterComponents);
    engine::PhysicsSettings::LoadDefault();  // the content's layer names ("Character", "Ragdoll", ...)
  }
  /// A content folder of the test's own, below the data directory; Write fills it.
  /// It starts with the real settings.
  void UseOwnContent() {
    std::filesystem::create_directories(data.path() / "content");
    std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Settings", data.path() / "content/Settings",
                          std::filesystem::copy_options::recursive);
    UseContent(data.path() / "content", {});
  }
  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = engine::Paths::ContentDirectory() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  void Run(int frames = 1, float seconds = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) world.RunFrame(seconds);
  }

 private:
  void UseContent(const std::filesystem::path& content, const std::filesystem::path& generated) {
    std::filesystem::create_directories(content);
    engine::Paths::SetContentDirectory(content);
    engine::Paths::SetGeneratedContentDirectory(generated);
    Orvane::ContentStore::Reset();
    Orvane::Templates::Reset();
    Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
    Orvane::Templates::AddComponentTypes(&engine::RegisterRenderComponents);
    Orvane::Templates::AddComponentTypes(&engine::RegisterPhysicsComponents);
    Orvane::Templates::AddComponentTypes(&engine::RegisterAnimationComponents);
    Orvane::Templates::AddComponentTypes(&engine::RegisterBezierComponents);
    Orvane::Templates::AddComponentTypes(&Orvane::Application::RegisterWorldComponents);
  }
};

}  // namespace worldtest
