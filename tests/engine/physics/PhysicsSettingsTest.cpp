/*
 * Tests the YAML physics settings from both ends: the shipped file must load with its named layers
 * and ignored pairs, and bad text must be refused with an exact message. Small helpers build a
 * valid 32-layer list to which a case appends the part it is about, and turn a thrown error into a
 * string to compare. Size and existence checks go through real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;

namespace {

std::filesystem::path ContentFile() {
  return std::filesystem::path(ORVANE_SOURCE_DIR) / "content" / "Settings" / "physics.yaml";
}

std::string Layers32(const std::string& first = "Default", const std::string& ninth = "Ground") {
  std::string s = "layers:\n  - " + first + "\n";
  for (int i = 1; i < 32; ++i) s += i == 8 ? "  - " + ninth + "\n" : "  - \"\"\n";
  return s;
}

std::string ErrorOf(const std::string& text) {
  try {
    PhysicsSettings::Parse(text, "test.yaml");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // A text that parses by mistake then fails the comparison with a readable value.
  return "(no error)";
}

}  // namespace

TEST(PhysicsSettings, TheShippedFileNamesTheLayersAndIgnoredPairs) {
  const PhysicsSettings s = PhysicsSettings::Load(ContentFile());
  EXPECT_EQ(s.layerNames[0], "Default");
  EXPECT_EQ(s.layerNames[5], "UI");
  EXPECT_EQ(s.layerNames[8], "Ground");
  EXPECT_FALSE(s.collisionMatrix.Collides(9, 10)) << "Character and Ragdoll";
  EXPECT_TRUE(s.collisionMatrix.Collides(9, 8)) << "Character and Ground";
  EXPECT_TRUE(s.collisionMatrix.Collides(9, 11)) << "Character and Interactable";
  EXPECT_FLOAT_EQ(s.fixedTimeStep, 1.0f / 60.0f);
  // Loading registers the names with the engine's layer table.
  EXPECT_EQ(Layers::NameToLayer("Ragdoll"), 10);
  EXPECT_EQ(Layers::NameToLayer("Interactable"), 11);
  EXPECT_EQ(Layers::LayerToName(8), "Ground");
}

TEST(PhysicsSettings, OptionalValuesAreRead) {
  const PhysicsSettings s = PhysicsSettings::Parse(
      Layers32() + "ignoreCollisions:\n  - [Default, Ground]\n  - [Ground, Ground]\ngravity: [0, -20, 1]\n"
                   "fixedTimeStep: 0.01\nmaxSubSteps: 4\n",
      "test.yaml");
  // A listed pair stops colliding, and a layer may be paired with itself. Layer 0 against itself
  // is not listed, so it still collides.
  EXPECT_FALSE(s.collisionMatrix.Collides(0, 8));
  EXPECT_FALSE(s.collisionMatrix.Collides(8, 8));
  EXPECT_TRUE(s.collisionMatrix.Collides(0, 0));
  EXPECT_EQ(s.gravity, (Vector3{0, -20, 1}));
  EXPECT_FLOAT_EQ(s.fixedTimeStep, 0.01f);
  EXPECT_EQ(s.maxSubSteps, 4);
}

TEST(PhysicsSettings, BadInputNamesTheFileTheLineTheColumnAndTheProblem) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // the whole message
  };
  const Case cases[] = {
      {"not a map", "- a\n- b\n", "test.yaml:1:1: expected a map with \"layers\" and \"ignoreCollisions\""},
      {"no layers", "gravity: [0, -9, 0]\n", "test.yaml:1:1: \"layers\" is missing"},
      {"too few layers", "layers:\n  - Default\n  - Ground\n",
       "test.yaml:2:3: \"layers\" must list exactly 32 names, one per layer (\"\" for an unused layer)"},
      {"name twice", Layers32("Ground"), "test.yaml:10:5: layer name \"Ground\" is used by layers 0 and 8"},
      {"unknown key", Layers32() + "gravty: [0, 1, 0]\n",
       "test.yaml:34:1: unknown key \"gravty\"; expected one of: layers, ignoreCollisions, gravity, fixedTimeStep, "
       "maxSubSteps"},
      {"unknown layer", Layers32() + "ignoreCollisions:\n  - [Default, Grund]\n",
       "test.yaml:35:15: no layer is named \"Grund\""},
      {"not a pair", Layers32() + "ignoreCollisions:\n  - [Default]\n",
       "test.yaml:35:5: each ignored pair must be [layer, layer]"},
      {"bad number", Layers32() + "gravity: [0, down, 0]\n",
       "test.yaml:34:14: gravity y must be a number, not \"down\""},
      {"bad step", Layers32() + "fixedTimeStep: 0\n",
       "test.yaml:34:16: \"fixedTimeStep\" must be more than 0 and at most 0.1 seconds"},
      {"bad syntax", "layers: [Default\n", "test.yaml:2:1: flow sequence without a closing bracket"},
      {"cut inside a quoted name", Layers32().substr(0, 40) + "\n  - \"Grou",
       "test.yaml:6:6: double-quoted scalar without closing quote"},
      {"cut inside a key", Layers32() + "fixedTi", "test.yaml:34:1: invalid value after mapping"},
      {"a tab in the indentation", "layers:\n\t- Default\n",
       "test.yaml:2:1: tab character in indentation; indent with spaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.text), c.expected);
  }
}

TEST(PhysicsSettings, FilesThatAreMissingOrTooLargeAreRefused) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvane-physics-settings-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path big = dir / "big.yaml";
  {
    std::ofstream out(big);
    out << Layers32();
    // The filler is one long YAML comment after a valid list, so size is the only ground for
    // refusal. The total exceeds the limit by the length of that list.
    out << std::string(PhysicsSettings::kMaxFileBytes, '#');
  }
  // Caught by hand rather than with EXPECT_THROW, because the message must also name the file. The
  // inner scope above has closed the stream by now, so the whole file is on disk.
  try {
    PhysicsSettings::Load(big);
    ADD_FAILURE() << "a file over 1 MiB was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(big.string() + ": the physics settings are"), std::string::npos) << e.what();
  }
  EXPECT_THROW(PhysicsSettings::Load(dir / "missing.yaml"), std::runtime_error);
  std::filesystem::remove_all(dir);
}
