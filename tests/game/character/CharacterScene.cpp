/*
 * Builds a small world around the pooled runner, steps it and turns it into pictures. SetUp lays
 * out floor, light, camera and player without touching OpenGL, so a scene can run where no context
 * exists. Drawing is a second stage: CanDraw makes the context, device and renderer, and must have
 * returned true before Shoot, which uses device and renderer unchecked. Between the two, Frames
 * advances the world and then the physics by the same fixed step, so a picture depends on a count
 * of frames and not on the clock.
 */
#include "tests/game/character/CharacterScene.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "framework/entities/PoolsManager.h"

namespace charactertest {

void CharacterScene::SetUp() {
  // A fixed seed makes the engine's random draws repeat, which pictures compared with stored ones
  // need.
  engine::Random::Seed(11);
  UseShippedContent();
  physics = std::make_unique<engine::PhysicsWorld>(world, engine::PhysicsSettings::LoadDefault());
  engine::GameObject& floor = world.CreateObject("Floor");
  floor.SetLayer(engine::Layers::NameToLayer("Ground"));
  floor.transform().SetPosition({0, -0.5f, 0});
  // One metre high and centred at y = -0.5, so the top lies at y = 0, where the player is placed.
  floor.AddComponent<engine::BoxCollider>(engine::Vector3(40, 1, 400));
  world.input().SetScreen(kWidth, kHeight, 96.0f);
  engine::GameObject& light = world.CreateObject("light");
  light.transform().SetRotation(engine::Quaternion::Euler(50, 30, 0));
  light.AddComponent<engine::Light>();
  engine::GameObject& c = world.CreateObject("camera");
  camera = &c.AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color{0.55f, 0.75f, 0.95f});
  camera->SetFieldOfView(40);
  player = &Orvane::Managers::PoolsManager::CreateElement<Orvane::Application::Entities::Player>(
      [](Orvane::Application::Entities::Player& p) { p.transform().SetPosition(engine::Vector3::Zero()); });
}

void CharacterScene::TearDown() {
  player = nullptr;
  // Released in the reverse of the order CanDraw makes them: the renderer was built on the device,
  // and the device needs its context.
  renderer.reset();
  device.reset();
  context.reset();
  engine::RenderSettings::Reset();
  engine::ShaderGlobals::Reset();
}

void CharacterScene::Frames(int frames) {
  for (int i = 0; i < frames; ++i) {
    world.RunFrame(1.0f / 60.0f);
    physics->Step(1.0f / 60.0f);
  }
}

bool CharacterScene::CanDraw() {
  // The device marks success: after a failure it is still null, so the next call tries again.
  if (device != nullptr) return true;
  std::string why;
  context = engine::OffscreenGlContext::Create(&why);
  if (context == nullptr) {
    std::printf("No OpenGL 3.3 context can be made here: %s\n", why.c_str());
    return false;
  }
  device = std::make_unique<engine::GlRenderDevice>(engine::GlRenderDevice::Options{});
  renderer = std::make_unique<engine::SceneRenderer>(*device);
  return true;
}

engine::Bitmap CharacterScene::Shoot(const std::string& name) {
  const engine::Vector3 at = player->transform().position();
  // Placed relative to the runner, so the framing stays the same however far it has run.
  camera->transform().SetPosition(at + engine::Vector3{1.5f, 1.2f, 2.0f});
  camera->transform().LookAt(at + engine::Vector3{0, 0.55f, 0});
  renderer->Render(world);
  engine::Bitmap frame = device->ReadPixels(nullptr);
  frame.WritePng(std::filesystem::path(ORVANE_BINARY_DIR) / "test-output" / ("character-" + name + ".png"));
  return frame;
}

}  // namespace charactertest
