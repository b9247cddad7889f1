#pragma once
// The content's runner in a headless world: the game's settings, template types and machines (as
// the level world's tests set them up), the physics world stepped every frame over a floor on the
// layer "Ground", the player taken from its pool as a level start does, a light and a camera
// behind and above it; drawn off screen once a test asks for a picture.

#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/OffscreenGlContext.h"
#include "game/character/Player.h"
#include "tests/game/world/WorldFixture.h"

namespace charactertest {

class CharacterScene : public worldtest::WorldFixture {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 240;

  void SetUp() override;
  void TearDown() override;

  /// Runs `frames` frames of 1/60 s, each with a physics step.
  void Frames(int frames);
  /// Makes the GL device on first use; false (the reason printed) where no context can be made.
  bool CanDraw();
  /// Draws the frame (the camera ahead and to the right of the runner, looking at its chest) and
  /// leaves a copy in <build>/test-output/character-<name>.png.
  engine::Bitmap Shoot(const std::string& name);

  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::OffscreenGlContext> context;
  std::unique_ptr<engine::GlRenderDevice> device;
  std::unique_ptr<engine::SceneRenderer> renderer;
  engine::Camera* camera = nullptr;
  Orvane::Application::Entities::Player* player = nullptr;
};

}  // namespace charactertest
