// The camera's framing by growth, its tuning checks, and the ground plane that covers what the
// camera sees of the water: both shapes of the mesh, the slab below, the triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "game/presentation/entities/CameraGroundPlane.h"
#include "game/settings/Camera.h"

namespace {

using engine::Vector3;
using Orvane::Application::CameraGroundPlane;
using Orvane::Application::Settings::CameraParametersGame;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraFraming, TheGameFramingMovesInEqualStepsFromMinToMaxGrowth) {
  CameraParametersGame game;
  game.growthMin = 1;
  game.growthMax = 5;
  game.minParameters.position = {0, 5, -8};
  game.minParameters.rotation = {20, 0, 0};
  game.maxParameters.position = {0, 9, -14};
  game.maxParameters.rotation = {40, 0, 0};
  struct Row {
    int growth;
    Vector3 position;
    float pitch;
  };
  const Row rows[] = {
      {-3, {0, 5, -8}, 20},  {0, {0, 5, -8}, 20},  {1, {0, 5, -8}, 20},     {2, {0, 6, -9.5f}, 25},
      {3, {0, 7, -11}, 30},  {5, {0, 9, -14}, 40}, {9, {0, 9, -14}, 40},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.growth);
    ExpectNear(game.GetTweenPosition(r.growth), r.position);
    ExpectNear(game.GetTweenRotation(r.growth), {r.pitch, 0, 0});
  }
}

TEST(CameraFraming, TheTuningAssetRefusesAnEmptyGrowthRangeAndOutOfRangeFactors) {
  struct Case {
    const char* field;
    void (*spoil)(Orvane::Application::Settings::Camera&);
  };
  const Case cases[] = {
      {"game.growthMax", [](Orvane::Application::Settings::Camera& c) { c.game.growthMax = c.game.growthMin; }},
      {"horizontalLerp", [](Orvane::Application::Settings::Camera& c) { c.horizontalLerp = 1.5f; }},
      {"rotationLerp", [](Orvane::Application::Settings::Camera& c) { c.rotationLerp = -0.1f; }},
      {"horizontalMoveLimit", [](Orvane::Application::Settings::Camera& c) { c.horizontalMoveLimit = 11; }},
      {"lookAheadDistance", [](Orvane::Application::Settings::Camera& c) { c.lookAheadDistance = 25; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Orvane::Application::Settings::Camera camera;
    camera.OnEnable();  // the defaults pass
    c.spoil(camera);
    try {
      camera.OnEnable();
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("settings.camera: ") + c.field), std::string::npos) << e.what();
    }
  }
}

class GroundPlane : public ::testing::Test {
 protected:
  GroundPlane() {
    engine::GameObject& c = world.CreateObject("camera");
    view = &c.AddComponent<engine::Camera>();
    view->SetFieldOfView(60);
    view->SetNearClipPlane(0.3f);
    view->SetFarClipPlane(100);
    world.input().SetScreen(100, 200, 96);
    engine::GameObject& w = world.CreateObject("water");
    w.transform().SetPosition({3, 0, 1});  // vertices come out in this object's space
    filter = &w.AddComponent<engine::MeshFilter>();
    plane = &w.AddComponent<CameraGroundPlane>();
    plane->targetMF = engine::ComponentRef<engine::MeshFilter>(filter);
    plane->yLevel = -0.5f;
    plane->colliderThickness = 0.5f;
  }

  /// The camera at `height` above the origin, pitched down by `pitch` degrees.
  void Aim(float height, float pitch) {
    view->transform().SetPosition({0, height, 0});
    view->transform().SetRotation(engine::Quaternion::Euler(pitch, 0, 0));
    plane->Rebuild(*view);
  }
  Vector3 World(int i) const { return plane->vertices()[static_cast<std::size_t>(i)] + Vector3(3, 0, 1); }
  /// Distance of a world point along the camera's forward axis.
  float Depth(const Vector3& p) const { return Vector3::Dot(p - view->transform().position(), view->transform().forward()); }

  engine::World world;
  engine::Camera* view = nullptr;
  engine::MeshFilter* filter = nullptr;
  CameraGroundPlane* plane = nullptr;
};

TEST_F(GroundPlane, LookingSteeplyDownTheSideEdgesOfTheViewCutATrapezoid) {
  Aim(10, 80);  // even the top edges of the view reach the water
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(World(i).y, -0.5f, 1e-3f) << "on the water";
    EXPECT_LT(Depth(World(i)), 100.0f) << "before the far clip plane";
    EXPECT_GT(Depth(World(i)), 0.3f);
  }
  // The far edge is nearer to the camera than the far rectangle, wider than the near one.
  EXPECT_GT(World(1).z, World(0).z);
  EXPECT_GT(World(2).x - World(1).x, World(3).x - World(0).x);
  EXPECT_NEAR(World(0).x, -World(3).x + 0.0f, 1e-3f) << "symmetric about the camera";
}

TEST_F(GroundPlane, LookingTowardsTheHorizonTheFarSideLiesOnTheFarClipRectangle) {
  Aim(6, 20);  // the top of the view is above the horizon
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(World(i).y, -0.5f, 1e-3f) << i;
  EXPECT_NEAR(Depth(World(1)), 100.0f, 0.01f) << "the far left corner on the far plane";
  EXPECT_NEAR(Depth(World(2)), 100.0f, 0.01f);
  EXPECT_LT(Depth(World(0)), 100.0f);
}

TEST_F(GroundPlane, TheMeshIsASlabWithUpwardNormalsGivenToItsFilter) {
  Aim(8, 35);
  for (int i = 0; i < 4; ++i) ExpectNear(plane->vertices()[static_cast<std::size_t>(i + 4)], plane->vertices()[static_cast<std::size_t>(i)] - Vector3(0, 0.5f, 0));
  ASSERT_EQ(filter->sharedMesh(), &plane->mesh());
  const engine::Mesh& mesh = plane->mesh();
  ASSERT_EQ(mesh.vertices().size(), 8u);
  EXPECT_EQ(mesh.indices(), std::vector<std::uint32_t>(CameraGroundPlane::triangles.begin(), CameraGroundPlane::triangles.end()));
  for (const Vector3& n : mesh.normals()) ExpectNear(n, Vector3::Up());
  // The water moves with the scheme's height.
  plane->yLevel = -2.0f;
  plane->Rebuild(*view);
  EXPECT_NEAR(World(0).y, -2.0f, 1e-3f);
}

TEST_F(GroundPlane, AViewEdgeParallelToTheWaterKeepsTheLastShape) {
  Aim(8, 35);
  const auto before = plane->vertices();
  // Pitched up by half the vertical field of view, the bottom edges run level with the water.
  Aim(8, -30);
  for (int i = 0; i < 8; ++i) ExpectNear(plane->vertices()[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
}

}  // namespace
