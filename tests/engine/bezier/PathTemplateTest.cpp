// The path component from templates: its fields load, the copy made by instantiation follows its
// own object's transform, and malformed paths are refused naming the problem.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/bezier/PathComponent.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"

namespace engine {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The registry is declared before the library because the library is constructed from it; in the
// other order the library would be handed a registry that does not exist yet.
class PathTemplates : public ::testing::Test {
 protected:
  PathTemplates() { RegisterBezierComponents(registry); }

  // Loads the text into a library of its own, so the same template name can be reused for each
  // case. An accepted text gives an empty string, which then fails the caller's substring checks.
  std::string LoadError(const std::string& text) {
    TemplateLibrary fresh(registry);
    try {
      fresh.LoadFromText("Prefabs/Track/piece", text);
    } catch (const ResourceError& e) {
      return e.what();
    }
    return "";
  }

  World world;
  ComponentRegistry registry;
  TemplateLibrary library{registry};
};

TEST_F(PathTemplates, APieceLoadsAndItsCopyIsFollowedInItsOwnPlace) {
  // An open path takes four points for its first segment and three for each further one, so seven
  // points make two segments. Points 0, 3 and 6 are the anchors, one for each of the three angles.
  const Template& t = library.LoadFromText("Prefabs/Track/piece", R"(
components:
  - PathComponent:
      points: [[0, 0, 0], [0, 0, 4], [0, 0, 8], [0, 0, 12], [0, 0, 16], [4, 0, 20], [8, 0, 20]]
      normalAngles: [0, 0, 15]
      maxAngleError: 1
      minVertexSpacing: 0.05
)");
  GameObject& copy = Instantiate(t, world);
  // The object moves before the first sampling is asked for, so vertex 0 must come out at x = 100
  // although the template's point 0 is the origin.
  copy.transform().SetPosition({100, 0, 0});
  auto* path = copy.GetComponent<PathComponent>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->path().NumSegments(), 2);
  EXPECT_FALSE(path->path().IsClosed());
  EXPECT_FLOAT_EQ(path->path().GetAnchorNormalAngle(2), 15.0f);
  EXPECT_FLOAT_EQ(path->maxAngleError(), 1.0f);
  EXPECT_FLOAT_EQ(path->minVertexSpacing(), 0.05f);

  // This reference is used only while nothing changes. The later checks call vertexPath() again,
  // because moving the object or editing the path resamples.
  const VertexPath& v = path->vertexPath();
  EXPECT_EQ(v.GetPoint(0), Vector3(100, 0, 0));
  EXPECT_EQ(&path->vertexPath(), &v) << "unchanged: the same sampling is kept";
  // Moving the object or editing the path resamples.
  copy.transform().SetPosition({0, 0, 0});
  EXPECT_EQ(path->vertexPath().GetPoint(0), Vector3(0, 0, 0));
  path->path().SetPoint(0, {0, 0, -4});
  EXPECT_EQ(path->vertexPath().GetPoint(0), Vector3(0, 0, -4));
  // The template's own path is untouched by edits to the copy.
  EXPECT_EQ(t.root().GetComponent<PathComponent>()->path().GetPoint(0), Vector3(0, 0, 0));
}

TEST_F(PathTemplates, AClosedPathAndMissingAnglesLoad) {
  const Template& t = library.LoadFromText("Prefabs/Track/ring", R"(
components:
  - PathComponent:
      points: [[0, 0, 0], [5, 0, 0], [10, 0, 5], [10, 0, 10], [5, 0, 15], [0, 0, 10]]
      isClosed: true
)");
  const auto* path = t.root().GetComponent<PathComponent>();
  EXPECT_TRUE(path->path().IsClosed());
  // A closed path has three points per segment: 6 / 3 = 2. The last two points are the handles
  // leading back to the first anchor.
  EXPECT_EQ(path->path().NumSegments(), 2);
  // No angles were given, yet there must be one for each of the two anchors.
  EXPECT_EQ(path->path().anchorNormalAngles().size(), 2u);
}

TEST_F(PathTemplates, MalformedPathsAreRefusedNamingTheProblem) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // A case that names no points is checked against the component's default path, which is why
  // three angles are reported against 2 anchors.
  const Case cases[] = {
      {"points: [[0, 0, 0], [0, 0, 1], [0, 0, 2]]", "3 control points do not make an open path"},
      {"points: [[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3]]\n      isClosed: true",
       "4 control points do not make a closed path"},
      {"normalAngles: [0, 0, 0]", "normalAngles: 3 angles for 2 anchors"},
      {"maxAngleError: 0", "maxAngleError must be above 0"},
      {"minVertexSpacing: -1", "minVertexSpacing must not be negative"},
      {"points: [[0, 0]]", "points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The prefix indents only the first field; a case with a second field carries its own line
    // break and six spaces to stay in the same mapping.
    const std::string error = LoadError(std::string("components:\n  - PathComponent:\n      ") + c.fields + "\n");
    EXPECT_THAT(error, AllOf(HasSubstr("Prefabs/Track/piece"), HasSubstr(c.message)));
  }
}

}  // namespace
}  // namespace engine
