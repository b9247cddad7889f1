// Meshes, the procedural primitives and their descriptions in content.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Mesh.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Checks the geometry of meshes, both those generated by the primitives and those set by hand or
// read from descriptions. Each primitive runs through one parameterised test that compares its
// bounds with the expected size and tests the winding of every triangle against the normals. The
// remaining tests cover refused sizes and indices, sub-mesh ranges, and descriptions, whose errors
// must name the file and mostly the position too.
struct PrimitiveCase {
  const char* name;
  Mesh (*make)();
  Vector3 size;  // of the bounds
};

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapes, HaveTheirSizeAndClockwiseFrontsFacingOutwards) {
  const Mesh m = GetParam().make();
  // Runs before the loop below, which uses the indices to look up vertices unchecked.
  m.Validate();
  const Vector3 size = m.bounds().Size();
  EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
  EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
  EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
  ASSERT_EQ(m.subMeshCount(), 1);
  // An assertion that ends the test, because the loop reads normals by vertex index and would run
  // past the end of a shorter list.
  ASSERT_EQ(m.normals().size(), m.vertices().size());
  ASSERT_EQ(m.uv().size(), m.vertices().size());
  ASSERT_GT(m.indices().size(), 0u);
  const Vector3 centre = m.bounds().center;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    const Vector3& a = m.vertices()[m.indices()[i]];
    const Vector3& b = m.vertices()[m.indices()[i + 1]];
    const Vector3& c = m.vertices()[m.indices()[i + 2]];
    // With a = (0, 0, 0), b = (0, 1, 0) and c = (1, 1, 0) this gives (0, 0, -1), towards a viewer
    // at -Z who sees the three clockwise. A triangle without area gives zero and fails the strict
    // comparison below.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    // Clockwise seen from the front: the face normal agrees with the vertex normals.
    EXPECT_GT(Vector3::Dot(face, m.normals()[m.indices()[i]]), 0.0f) << "triangle " << i / 3;
    // Closed shapes face away from their centre; flat ones have one side.
    if (GetParam().size.x > 0 && GetParam().size.y > 0 && GetParam().size.z > 0) {
      // Compares the face normal with the direction from the centre of the bounds to the middle of
      // the triangle. This holds for convex shapes, so a hollow or concave primitive would need
      // another test. A size of 0 on some axis marks a flat shape, which skips it.
      EXPECT_GE(Vector3::Dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
  }
  for (const Vector3& n : m.normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-3f);
}

// The lambdas call the primitives with their default arguments; a function such as Cube, which
// takes a size, would not convert to the plain pointer in the case. The last lambda turns the
// case's name into the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(PrimitiveCase{"cube", [] { return Primitives::Cube(); }, {1, 1, 1}},
                      PrimitiveCase{"sphere", [] { return Primitives::Sphere(); }, {1, 1, 1}},
                      PrimitiveCase{"capsule", [] { return Primitives::Capsule(); }, {1, 2, 1}},
                      PrimitiveCase{"cylinder", [] { return Primitives::Cylinder(); }, {1, 2, 1}},
                      PrimitiveCase{"plane", [] { return Primitives::Plane(); }, {10, 0, 10}},
                      PrimitiveCase{"quad", [] { return Primitives::Quad(); }, {1, 1, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Primitives, RefuseImpossibleSizes) {
  EXPECT_THROW(Primitives::Cube({1, 0, 1}), std::invalid_argument);
  EXPECT_THROW(Primitives::Sphere(0.5f, 2, 8), std::invalid_argument);
  // A height of 1 cannot hold two round ends of radius 1, which need 2.
  EXPECT_THROW(Primitives::Capsule(1.0f, 1.0f), std::invalid_argument);
  EXPECT_THROW(Primitives::Plane(1, 1, 0), std::invalid_argument);
}

TEST(Mesh, TrianglesAndAttributesAreChecked) {
  Mesh m("Strip");
  // The vertices go first, since indices are checked against their number.
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  const std::uint32_t first[] = {0, 1, 2};
  const std::uint32_t second[] = {0, 2, 3};
  m.SetTriangles(first, 0);
  // Index 1 equals the number of sub-meshes so far, so this appends one. Its range starts at 3,
  // behind the three indices of the first.
  m.SetTriangles(second, 1);
  ASSERT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.subMeshes()[1].firstIndex, 3u);
  m.SetTriangles(second, 0);  // replacing one range keeps the others
  EXPECT_EQ(m.indices(), (std::vector<std::uint32_t>{0, 2, 3, 0, 2, 3}));
  // Four vertices allow indices 0 to 3, so 4 is the first one beyond.
  const std::uint32_t beyond[] = {0, 1, 4};
  EXPECT_THROW(m.SetTriangles(beyond, 0), std::invalid_argument);
  const std::uint32_t partial[] = {0, 1};
  EXPECT_THROW(m.SetTriangles(partial, 0), std::invalid_argument);
  // With two sub-meshes, 2 would append; 3 would leave a gap and is refused.
  EXPECT_THROW(m.SetTriangles(first, 3), std::out_of_range);
  EXPECT_THROW(m.SetNormals({{0, 0, -1}}), std::invalid_argument);
  EXPECT_THROW(m.SetBindposes(std::vector<Matrix4x4>(Mesh::kMaxBones + 1)), std::invalid_argument);
  // Read just before the recalculation, so that the increase can come from nothing else.
  const std::uint32_t version = m.version();
  m.RecalculateNormals();
  EXPECT_GT(m.version(), version);
  EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-5f);  // clockwise from -Z: facing -Z
}

TEST(MeshDescription, TheContentPrimitivesLoad) {
  const std::filesystem::path folder = std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Models/Primitives";
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    const Mesh m = MeshDescription::Load(entry.path());
    // These files must take their name from the file or state the same one.
    EXPECT_EQ(m.name(), entry.path().stem().string());
    EXPECT_GT(m.vertexCount(), 0);
    ++loaded;
  }
  // Catches an empty folder, which would pass the loop unnoticed. Adding or removing a primitive
  // there means changing this number.
  EXPECT_EQ(loaded, 6);
}

TEST(MeshDescription, ReadsSizesAndNamesBadInput) {
  // A name in the text wins over the stem of the path; the sphere below has none and becomes
  // "ball".
  const Mesh cube = MeshDescription::Parse("primitive: cube\nsize: [2, 3, 4]\nname: Crate\n", "Models/box.yaml");
  EXPECT_EQ(cube.name(), "Crate");
  EXPECT_NEAR(cube.bounds().Size().z, 4.0f, 1e-5f);
  EXPECT_EQ(MeshDescription::Parse("primitive: sphere\nradius: 2\n", "Models/ball.yaml").name(), "ball");

  struct Bad {
    const char* text;
    const char* message;
  };
  // Columns count from 1: in "primitive: cone" the value starts at column 12. Cases without a
  // position check the wording alone.
  for (const Bad& bad : {Bad{"primitive: cone\n", "m.yaml:1:12: unknown primitive \"cone\""},
                         Bad{"radius: 1\n", "needs \"primitive: <kind>\""},
                         Bad{"primitive: sphere\nradus: 1\n", "m.yaml:2:1: unknown key \"radus\" for a sphere"},
                         Bad{"primitive: sphere\nradius: big\n", "m.yaml:2:9: radius must be a number"},
                         Bad{"primitive: cube\nsize: [1, 2]\n", "size must be a number or [x, y, z]"},
                         Bad{"primitive: sphere\nradius: -1\n", "positive radius"},
                         Bad{"primitive: [\n", "m.yaml:2:1: flow sequence without a closing bracket"},
                         Bad{"primitive: sphere\nname: \"Ba", "m.yaml:2:8: double-quoted scalar without closing quote"},
                         Bad{"primitive: sphere\nrad", "m.yaml:2:1: invalid value after mapping"}}) {
    try {
      MeshDescription::Parse(bad.text, "m.yaml");
      ADD_FAILURE() << "accepted: " << bad.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
