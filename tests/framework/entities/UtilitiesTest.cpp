// The static utilities: material colour, particle modules, quaternion to matrix, random picks
// and shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "framework/entities/Collection_Random.h"
#include "framework/entities/Material_Color.h"
#include "framework/entities/ParticleSystem_Emission.h"
#include "framework/entities/ParticleSystem_Shape.h"
#include "framework/entities/Quatertion_Matrix.h"

namespace Orvane {
namespace {

TEST(Material_Color, AlphaIsAlwaysOne) {
  // The property's default alpha is 0.5 and the colour passed in has alpha 0, so an alpha of 1 can
  // come from neither and must be set by SetColor itself.
  auto shader = engine::Shader::FromSource("Lit", "#pragma orvane property _BaseColor color 1 1 1 0.5\nvoid main() {}\n",
                                           "void main() {}\n");
  engine::Material material(*shader);
  Material_Color::SetColor(material, engine::Color(0.1f, 0.2f, 0.3f, 0.0f));
  const engine::Color c = material.GetColor("_BaseColor");
  EXPECT_FLOAT_EQ(0.1f, c.r);
  EXPECT_FLOAT_EQ(0.3f, c.b);
  EXPECT_FLOAT_EQ(1.0f, c.a);
}

TEST(ParticleSystem_Utilities, EmissionAndShape) {
  engine::World world;
  auto& system = world.CreateObject("Sparks").AddComponent<engine::ParticleSystem>();
  ParticleSystem_Emission::SetEmission(system, false);
  EXPECT_FALSE(ParticleSystem_Emission::GetEmission(system));
  ParticleSystem_Emission::SetEmissionRate(system, 42.0f);
  EXPECT_FLOAT_EQ(42.0f, system.emission.rateOverTime);
  ParticleSystem_Shape::SetShapeType(system, engine::ParticleShapeType::Box);
  EXPECT_EQ(engine::ParticleShapeType::Box, system.shape.type);
  engine::Mesh mesh;
  // Setting a mesh also switches the shape type, here from Box to Mesh, so callers need no
  // separate SetShapeType. The system holds the address of the caller's mesh, not a copy.
  ParticleSystem_Shape::SetShapeMesh(system, mesh);
  EXPECT_EQ(engine::ParticleShapeType::Mesh, system.shape.type);
  EXPECT_EQ(&mesh, system.shape.mesh);
}

TEST(Quatertion_Matrix, RotatesAsTheQuaternionDoes) {
  const engine::Quaternion rotations[] = {engine::Quaternion::Identity(), engine::Quaternion::Euler(90, 0, 0),
                                          engine::Quaternion::Euler(10, 20, 30),
                                          engine::Quaternion::AngleAxis(135, engine::Vector3(1, 1, 0))};
  const engine::Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -2, 5}};
  for (const engine::Quaternion& q : rotations) {
    const engine::Matrix4x4 m = Quatertion_Matrix::ToMatrix(q);
    for (const engine::Vector3& p : points) {
      // The quaternion's own rotation serves as the reference, so the test needs no hand-computed
      // matrices. The tolerance allows for rounding, since the two paths do their arithmetic in a
      // different order.
      const engine::Vector3 expected = q * p;
      const engine::Vector3 actual = m.MultiplyPoint3x4(p);
      EXPECT_NEAR(expected.x, actual.x, 1e-5f);
      EXPECT_NEAR(expected.y, actual.y, 1e-5f);
      EXPECT_NEAR(expected.z, actual.z, 1e-5f);
    }
    // Entries outside the 3x3 rotation block are constants, not results of arithmetic, so they are
    // compared exactly: no translation, and 1 in the corner.
    EXPECT_EQ(0.0f, m(0, 3));
    EXPECT_EQ(0.0f, m(3, 0));
    EXPECT_EQ(1.0f, m(3, 3));
  }
}

// No element may keep its place, and for two elements the swap is the one arrangement that
// satisfies this. The result is therefore the same for every seed.
TEST(Collection_Shuffle, TwoElementsAlwaysSwap) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::Seed(seed);
    std::vector<int> list{1, 2};
    List_Shuffle::Shuffle(list);
    EXPECT_EQ((std::vector<int>{2, 1}), list) << "seed " << seed;
  }
}

TEST(Collection_Shuffle, EveryElementMovesAndNothingIsLost) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::Seed(seed);
    std::array<int, 7> array{};
    // Each slot starts out holding its own index, so a value equal to its index after the shuffle
    // is an element that did not move.
    std::iota(array.begin(), array.end(), 0);
    Array_Shuffle::Shuffle(array);
    for (int i = 0; i < 7; ++i) EXPECT_NE(i, array[static_cast<std::size_t>(i)]) << "seed " << seed;
    // Sorting a copy must bring back 0 to 6. That catches an element lost or duplicated, which the
    // check for movement alone would let through.
    std::array<int, 7> sorted = array;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::array<int, 7>{0, 1, 2, 3, 4, 5, 6}), sorted);
  }
  std::vector<int> one{9};
  List_Shuffle::Shuffle(one);  // nothing to swap with
  EXPECT_EQ(9, one[0]);
  const std::list<int> source{1, 2, 3, 4};
  // The source is a const list without random access, so the shuffled elements come back in a new
  // vector. The order is random, hence the sort before comparing.
  std::vector<int> shuffled = IEnumerable_Shuffle::Shuffle(source);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), shuffled);
}

TEST(Collection_Random, PicksInRangeAndRefusesEmpty) {
  engine::Random::Seed(7);
  std::vector<int> list{4, 5, 6};
  std::vector<int> seen(3);
  // Subtracting 4 turns a picked value into its index, for example 5 into 1. With 300 picks over
  // three elements about 100 each are expected, so the bound of 50 leaves wide room for chance,
  // and the fixed seed makes the run repeatable.
  for (int i = 0; i < 300; ++i) ++seen[static_cast<std::size_t>(List_Random::Random(list) - 4)];
  for (int count : seen) EXPECT_GT(count, 50);  // every index comes up
  int array[] = {8};
  EXPECT_EQ(8, Array_Random::Random(array));
  EXPECT_EQ(3, IEnumerable_Random::Random(std::list<int>{3}));

  std::vector<int> empty;
  EXPECT_THROW(List_Random::Random(empty), std::out_of_range);
  EXPECT_THROW(IEnumerable_Random::Random(std::list<int>{}), std::out_of_range);
  // A built-in array cannot have length zero in standard C++, so std::array stands in for the
  // empty array case.
  std::array<int, 0> none{};
  EXPECT_THROW(Array_Random::Random(none), std::out_of_range);
}

}  // namespace
}  // namespace Orvane
